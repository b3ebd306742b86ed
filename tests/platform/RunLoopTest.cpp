// Run loop: delayed calls on the virtual clock, cancelling by target, posting from threads.
#include <gtest/gtest.h>

#include <thread>

#include "platform/RunLoop.h"

using platform::RunLoop;

// Every test starts on a fresh virtual clock, so time moves only when the test advances it. The
// two integers are never read: their addresses serve as two distinct targets.
class RunLoopTest : public ::testing::Test {
  protected:
    void SetUp() override { RunLoop::main().setClock(std::make_shared<platform::VirtualClock>()); }
    // The run loop outlives the test. A call left pending would keep references to locals of a
    // test that has ended.
    void TearDown() override {
        RunLoop::main().cancelPreviousPerformRequestsWithTarget(&a);
        RunLoop::main().cancelPreviousPerformRequestsWithTarget(&b);
    }
    int a = 0, b = 0;
};

TEST_F(RunLoopTest, DelayedCallsRunAtTheirMomentInOrder) {
    std::vector<std::string> order;
    const double t0 = RunLoop::main().now();
    std::vector<double> at;
    platform::performSelectorAfterDelay(
        &a,
        [&] {
            order.push_back("0.5");
            at.push_back(RunLoop::main().now() - t0);
        },
        0.5);
    platform::performSelectorAfterDelay(
        &b,
        [&] {
            order.push_back("0.4");
            at.push_back(RunLoop::main().now() - t0);
        },
        0.4);
    // Due at the same moment as the call before it but scheduled later, so it must run second. It
    // records no time, which is why only two moments are checked.
    platform::performSelectorAfterDelay(
        &a, [&] { order.push_back("0.4b"); }, 0.4);
    RunLoop::main().advance(0.39);
    EXPECT_TRUE(order.empty());
    // One step from 0.39 to 0.59 covers all three calls. Each must still see its own due time on
    // the clock, not 0.59.
    RunLoop::main().advance(0.2);
    EXPECT_EQ(order, (std::vector<std::string>{"0.4", "0.4b", "0.5"}));
    ASSERT_EQ(at.size(), 2u);
    EXPECT_NEAR(at[0], 0.4, 1e-9);
    EXPECT_NEAR(at[1], 0.5, 1e-9);
}

TEST_F(RunLoopTest, CancelWithdrawsOnlyThatTargetsCalls) {
    int ranA = 0, ranB = 0;
    platform::performSelectorAfterDelay(
        &a, [&] { ++ranA; }, 0.3);
    platform::performSelectorAfterDelay(
        &a, [&] { ++ranA; }, 1.0);
    platform::performSelectorAfterDelay(
        &b, [&] { ++ranB; }, 0.3);
    EXPECT_EQ(RunLoop::main().pendingCalls(&a), 2u);
    platform::cancelPreviousPerformRequestsWithTarget(&a);
    RunLoop::main().advance(2);
    EXPECT_EQ(ranA, 0);
    EXPECT_EQ(ranB, 1);
}

TEST_F(RunLoopTest, CallScheduledFromACallRunsLater) {
    int runs = 0;
    platform::performSelectorAfterDelay(
        &a,
        [&] {
            ++runs;
            platform::performSelectorAfterDelay(
                &a, [&] { ++runs; }, 1.0);
        },
        0.5);
    // The outer call runs at 0.5 and its inner one falls due at 1.5, so 1.0 gives one run and 1.6
    // gives two.
    RunLoop::main().advance(1.0);
    EXPECT_EQ(runs, 1);
    RunLoop::main().advance(0.6);
    EXPECT_EQ(runs, 2);
}

TEST_F(RunLoopTest, WorkPostedFromAnotherThreadRunsOnTheMainThread) {
    const auto mainId = std::this_thread::get_id();
    std::thread::id ranOn;
    bool done = false;
    std::thread worker([&] {
        RunLoop::main().post([&] {
            ranOn = std::this_thread::get_id();
            done = true;
        });
    });
    // Joining first makes sure the work is queued before the loop runs.
    worker.join();
    EXPECT_TRUE(RunLoop::main().runUntil([&] { return done; }, 5));
    EXPECT_EQ(ranOn, mainId);
}
