// A thread of its own for work that blocks (a download that waits for its answer), so that the
// main thread goes on handling events; the work hands its results to the main thread.
#pragma once

#include <functional>
#include <memory>
#include <thread>

namespace platform {

namespace detail {
struct BackgroundWork;
}

class BackgroundThread {
  public:
    // Starts `work` on a new thread at once.
    explicit BackgroundThread(std::function<void()> work);
    // Waits for the work to end, so that nothing it uses goes before it; what it posted to the
    // main thread and has not run yet is dropped. The work must not wait for the main thread.
    ~BackgroundThread();
    BackgroundThread(const BackgroundThread&) = delete;
    BackgroundThread& operator=(const BackgroundThread&) = delete;
    BackgroundThread(BackgroundThread&&) = delete;
    BackgroundThread& operator=(BackgroundThread&&) = delete;

    // True once the work has returned.
    bool isFinished() const;

    // How many background threads' work has not returned yet, in the whole process: tests
    // wait for none before they read what the work logs.
    static int unfinished();

  private:
    std::shared_ptr<detail::BackgroundWork> state_;
    std::thread thread_;
};

// Runs `fn` on the main thread when its run loop gets to it, after everything posted before it
// from the same thread. Posted by the work of a BackgroundThread, `fn` is dropped when that
// BackgroundThread is destroyed first. Callable from any thread.
void performSelectorOnMainThread(std::function<void()> fn);

}  // namespace platform
