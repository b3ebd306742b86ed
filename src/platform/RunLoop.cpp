/*
 * Keeps delayed calls in an unsorted list and runs them in order of due time, all through fireDue.
 * With a real clock, a single-shot Qt timer set by rearm wakes the loop for the earliest call;
 * with a virtual clock that timer isn't armed, and advance steps the time from call to call.
 * Changes to the list or the clock must be followed by rearm, or the timer keeps waiting for an
 * outdated moment.
 */
#include "platform/RunLoop.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QObject>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

namespace platform {

double SystemClock::now() const {
    using namespace std::chrono;
    return duration_cast<duration<double>>(steady_clock::now().time_since_epoch()).count();
}

struct RunLoop::Impl {
    struct Call {
        double due;
        uint64_t seq;
        const void* target;
        std::function<void()> fn;
    };
    std::vector<Call> calls;  // kept small; ordered on demand
    uint64_t nextSeq = 0;
    std::unique_ptr<QTimer> timer;
    std::unique_ptr<QEventLoop> loop;
    int exitCode = 0;
    bool quitRequested = false;
};

RunLoop& RunLoop::main() {
    static RunLoop loop;
    return loop;
}

RunLoop::RunLoop() : impl_(std::make_unique<Impl>()), clock_(std::make_shared<SystemClock>()) {}
RunLoop::~RunLoop() = default;

void RunLoop::setClock(std::shared_ptr<Clock> clock) {
    clock_ = std::move(clock);
    virtualClock_ = dynamic_cast<VirtualClock*>(clock_.get());
    rearm();
}

double RunLoop::now() const {
    return clock_->now();
}

void RunLoop::performAfterDelay(const void* target, double delay, std::function<void()> fn) {
    // A negative delay counts as zero. The sequence number lets calls with the same due time run
    // in the order they were scheduled.
    impl_->calls.push_back({now() + std::max(0.0, delay), impl_->nextSeq++, target, std::move(fn)});
    rearm();
}

void RunLoop::cancelPreviousPerformRequestsWithTarget(const void* target) {
    auto& c = impl_->calls;
    c.erase(std::remove_if(c.begin(), c.end(),
                           [target](const Impl::Call& k) { return k.target == target; }),
            c.end());
    rearm();
}

size_t RunLoop::pendingCalls(const void* target) const {
    if (target == nullptr) return impl_->calls.size();
    return static_cast<size_t>(
        std::count_if(impl_->calls.begin(), impl_->calls.end(),
                      [target](const Impl::Call& k) { return k.target == target; }));
}

void RunLoop::post(std::function<void()> fn) {
    QCoreApplication* app = QCoreApplication::instance();
    if (app == nullptr) return;
    // The queued connection runs fn in the thread that owns the application object, whichever
    // thread posts it; without an application object fn is dropped.
    QMetaObject::invokeMethod(app, std::move(fn), Qt::QueuedConnection);
}

// Runs the calls due up to and including `upTo`, earliest first. The list is searched afresh on
// each pass, since a call may add or cancel others; one it adds within the limit runs in this same
// loop.
void RunLoop::fireDue(double upTo) {
    while (true) {
        auto& c = impl_->calls;
        auto it =
            std::min_element(c.begin(), c.end(), [](const Impl::Call& a, const Impl::Call& b) {
                return a.due < b.due || (a.due == b.due && a.seq < b.seq);
            });
        if (it == c.end() || it->due > upTo) break;
        if (virtualClock_ != nullptr && it->due > virtualClock_->now()) virtualClock_->set(it->due);
        // The function is moved out and its entry erased before it runs, because it may change the
        // list and invalidate the iterator.
        auto fn = std::move(it->fn);
        c.erase(it);
        fn();
        if (QCoreApplication::instance() != nullptr) QCoreApplication::sendPostedEvents();
    }
}

void RunLoop::runPending() {
    if (QCoreApplication::instance() != nullptr)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    fireDue(now());
}

void RunLoop::advance(double seconds) {
    if (virtualClock_ == nullptr) {
        const double end = now() + seconds;
        runUntil([&] { return now() >= end; }, seconds + 1.0);
        return;
    }
    // With the clock at 1000 and calls due at 1000.2 and 1000.7, advancing by 1 runs them with the
    // clock reading exactly those times, then leaves it at 1001.
    runPending();
    const double end = virtualClock_->now() + seconds;
    fireDue(end);
    // A call may itself have moved the clock past the end, and time must not go back.
    virtualClock_->set(std::max(end, virtualClock_->now()));
    runPending();
}

bool RunLoop::runUntil(const std::function<bool()>& done, double realTimeout) {
    // The deadline uses real time even under a virtual clock, which could stand still and never
    // reach it.
    const auto deadline = std::chrono::steady_clock::now() +
                          std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                              std::chrono::duration<double>(realTimeout));
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        if (QCoreApplication::instance() != nullptr) {
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents,
                                            5);
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        fireDue(now());
    }
    return true;
}

void RunLoop::rearm() {
    if (virtualClock_ != nullptr || QCoreApplication::instance() == nullptr) return;
    if (!impl_->timer) {
        impl_->timer = std::make_unique<QTimer>();
        impl_->timer->setSingleShot(true);
        impl_->timer->setTimerType(Qt::PreciseTimer);
        QObject::connect(impl_->timer.get(), &QTimer::timeout, [this] {
            fireDue(now());
            // The timer is single-shot, so it has to be started again for the calls that remain.
            rearm();
        });
    }
    const auto& c = impl_->calls;
    if (c.empty()) {
        impl_->timer->stop();
        return;
    }
    double due = c.front().due;
    for (const auto& k : c) due = std::min(due, k.due);
    const double wait = std::max(0.0, due - now());
    // Rounding up matters: 12.3 ms becomes 13, whereas 12 would wake the loop before the call is
    // due.
    impl_->timer->start(static_cast<int>(std::ceil(wait * 1000.0)));
}

int RunLoop::exec() {
    impl_->quitRequested = false;
    // Calls scheduled before the Qt application existed have no timer yet, so it is armed here.
    rearm();
    impl_->loop = std::make_unique<QEventLoop>();
    const int code = impl_->loop->exec();
    impl_->loop.reset();
    return impl_->quitRequested ? impl_->exitCode : code;
}

void RunLoop::quit(int code) {
    impl_->exitCode = code;
    impl_->quitRequested = true;
    if (impl_->loop) impl_->loop->exit(code);
}

}  // namespace platform
