// Background work: it runs off the main thread, its results reach the main thread in order,
// and its owner's end waits for it and drops what has not reached the main thread yet.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "platform/BackgroundThread.h"
#include "platform/RunLoop.h"

using platform::BackgroundThread;
using platform::performSelectorOnMainThread;
using platform::RunLoop;

namespace {

bool waitUntilFinished(const BackgroundThread& t) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!t.isFinished()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

}  // namespace

TEST(BackgroundThreadTest, WorkRunsElsewhereAndItsPostsRunOnTheMainThreadInOrder) {
    const auto mainId = std::this_thread::get_id();
    std::thread::id workedOn;
    std::vector<int> order;
    std::vector<std::thread::id> postsRanOn;
    {
        BackgroundThread t([&] {
            workedOn = std::this_thread::get_id();
            for (int i = 0; i < 50; ++i) {
                performSelectorOnMainThread([&, i] {
                    order.push_back(i);
                    postsRanOn.push_back(std::this_thread::get_id());
                });
            }
        });
        ASSERT_TRUE(waitUntilFinished(t));
        EXPECT_TRUE(order.empty());  // only the main loop runs them
        EXPECT_TRUE(RunLoop::main().runUntil([&] { return order.size() == 50; }, 5));
    }
    EXPECT_NE(workedOn, mainId);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(order.at(static_cast<size_t>(i)), i);
    for (const auto& id : postsRanOn) EXPECT_EQ(id, mainId);
}

TEST(BackgroundThreadTest, TheOwnersEndWaitsForTheWorkAndDropsItsPendingPosts) {
    std::atomic<bool> go{false};
    std::atomic<bool> workEnded{false};
    bool postRan = false;
    // Lets the work end a little after the owner has started to wait for it.
    std::thread releaser([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        go = true;
    });
    {
        BackgroundThread t([&] {
            while (!go) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            performSelectorOnMainThread([&] { postRan = true; });
            workEnded = true;
        });
        EXPECT_FALSE(t.isFinished());
        EXPECT_EQ(BackgroundThread::unfinished(), 1);
    }
    EXPECT_TRUE(workEnded);
    EXPECT_EQ(BackgroundThread::unfinished(), 0);
    releaser.join();
    RunLoop::main().runPending();
    EXPECT_FALSE(postRan);
}

TEST(BackgroundThreadTest, PostsFromOtherThreadsAreNotDropped) {
    bool fromMain = false;
    bool fromPlainThread = false;
    performSelectorOnMainThread([&] { fromMain = true; });
    std::thread plain([&] { performSelectorOnMainThread([&] { fromPlainThread = true; }); });
    plain.join();
    // A background thread that ends meanwhile drops only its own.
    {
        BackgroundThread t([] {});
    }
    EXPECT_TRUE(RunLoop::main().runUntil([&] { return fromMain && fromPlainThread; }, 5));
}
