// Log: one line per call, captured in order; the prefix has the platform's form.
#include <gtest/gtest.h>

#include <regex>

#include "platform/Log.h"

// Checks both places where a logged message shows up: a capture object that keeps the formatted
// text in call order, and standard error, where a prefix goes before it.
TEST(Log, CaptureRecordsMessagesInOrder) {
    platform::LogCapture capture;
    platform::NSLog("HAS FAVES");
    platform::NSLog("allPlaces: %i", {3});
    platform::NSLog("Data II: %@", {platform::Text()});
    EXPECT_EQ(capture.lines(),
              (std::vector<std::string>{"HAS FAVES", "allPlaces: 3", "Data II: (null)"}));
    EXPECT_EQ(capture.indexOf("allPlaces: 3"), 1);
    EXPECT_EQ(capture.count("HAS FAVES"), 1u);
}

TEST(Log, StandardErrorLineHasDateProcessAndId) {
    platform::setLogProcessName("tovo");
    testing::internal::CaptureStderr();
    platform::NSLog("Checkpoint");
    const std::string out = testing::internal::GetCapturedStderr();
    // regex_match wants the whole output to fit, so a second line or a missing newline fails too.
    EXPECT_TRUE(std::regex_match(
        out,
        std::regex(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3} tovo\[\d+:[0-9a-f]+\] Checkpoint\n)")))
        << out;
}
