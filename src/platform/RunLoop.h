// The main thread's run loop: an injectable clock, one-shot delayed calls aimed at a target
// and cancelled by target, and work posted from other threads to the main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

namespace platform {

// Seconds on a monotonic time line; the run loop, the animations and the renderer read it.
class Clock {
  public:
    virtual ~Clock() = default;
    virtual double now() const = 0;
};

// The real monotonic clock.
class SystemClock : public Clock {
  public:
    double now() const override;
};

// A clock that only moves when told to: tests advance virtual time instead of sleeping.
class VirtualClock : public Clock {
  public:
    double now() const override { return now_; }
    void set(double t) { now_ = t; }

  private:
    double now_ = 1000.0;
};

class RunLoop {
  public:
    static RunLoop& main();

    // Replaces the clock. With a VirtualClock, delayed calls run only from advance().
    void setClock(std::shared_ptr<Clock> clock);
    double now() const;

    // Runs `fn` once on the main thread `delay` seconds from now. `target` names the
    // object the call is aimed at, for cancelling; it is never dereferenced.
    void performAfterDelay(const void* target, double delay, std::function<void()> fn);

    // Withdraws every pending delayed call aimed at `target`.
    void cancelPreviousPerformRequestsWithTarget(const void* target);

    // Number of pending delayed calls aimed at `target` (all targets when null).
    size_t pendingCalls(const void* target = nullptr) const;

    // Runs `fn` on the main thread as soon as the loop gets to it. Safe from any thread.
    void post(std::function<void()> fn);

    // Handles whatever is ready now (window-system and network events, posted work, due
    // delayed calls) without waiting.
    void runPending();

    // Virtual clock: moves time forward by `seconds`, running each delayed call at its own
    // moment and the ready events between. With the system clock, runs for that long.
    void advance(double seconds);

    // Runs the loop until `done` returns true or `realTimeout` seconds of real time pass;
    // returns whether `done` became true. For tests that wait on real sockets.
    bool runUntil(const std::function<bool()>& done, double realTimeout);

    // Runs the loop until quit() (the application's main loop). Returns the exit code.
    int exec();
    void quit(int code = 0);

  private:
    struct Impl;

    RunLoop();
    ~RunLoop();
    void fireDue(double upTo);
    // After every change of the delayed calls, so the system-clock driver's timer fires at
    // the next one.
    void rearm();

    std::unique_ptr<Impl> impl_;
    std::shared_ptr<Clock> clock_;
    VirtualClock* virtualClock_ = nullptr;
};

// The platform's delayed-call operations, in the form the application uses them.
inline void performSelectorAfterDelay(const void* target, std::function<void()> fn, double delay) {
    RunLoop::main().performAfterDelay(target, delay, std::move(fn));
}
inline void cancelPreviousPerformRequestsWithTarget(const void* target) {
    RunLoop::main().cancelPreviousPerformRequestsWithTarget(target);
}

}  // namespace platform
