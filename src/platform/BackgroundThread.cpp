#include "platform/BackgroundThread.h"

#include <atomic>
#include <utility>

#include "platform/RunLoop.h"

namespace platform {

namespace detail {
struct BackgroundWork {
    std::atomic<bool> finished{false};
    // Set by the owner's destruction: from then on the work's posted calls have nobody left
    // to serve.
    std::atomic<bool> abandoned{false};
};
}  // namespace detail

namespace {
std::atomic<int> unfinishedCount{0};
// The state of the BackgroundThread whose work runs on this thread; null elsewhere.
thread_local std::shared_ptr<detail::BackgroundWork> currentState;
}  // namespace

BackgroundThread::BackgroundThread(std::function<void()> work)
    : state_(std::make_shared<detail::BackgroundWork>()) {
    ++unfinishedCount;
    thread_ = std::thread([state = state_, work = std::move(work)] {
        currentState = state;
        work();
        currentState.reset();
        state->finished = true;
        --unfinishedCount;
    });
}

BackgroundThread::~BackgroundThread() {
    state_->abandoned = true;
    if (thread_.joinable()) thread_.join();
}

bool BackgroundThread::isFinished() const {
    return state_->finished;
}

int BackgroundThread::unfinished() {
    return unfinishedCount;
}

void performSelectorOnMainThread(std::function<void()> fn) {
    RunLoop::main().post([state = currentState, fn = std::move(fn)] {
        if (state && state->abandoned) return;
        fn();
    });
}

}  // namespace platform
