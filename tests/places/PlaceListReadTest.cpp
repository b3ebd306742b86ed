// Reading both lists from a resource folder: Norway first, the count logged, a missing or
// broken list adding nothing while the other is still read.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PlaceTestSupport.h"
#include "places/PlaceListFile.h"
#include "places/PlaceNO.h"
#include "places/placeWW.h"
#include "platform/Log.h"
#include "support/TempFolder.h"

using tovo::test::noregRecord;
using tovo::test::TempFolder;
using tovo::test::verdaRecord;

namespace {

// "NO:tag" or "WW:tag" for each record, in list order.
std::vector<std::string> tags(const platform::ObjectList& places) {
    std::vector<std::string> out;
    for (const auto& place : places) {
        if (auto no = platform::objectAs<PlaceNO>(place)) {
            out.push_back("NO:" + no->kommunenr().value_or("(null)"));
        } else if (auto ww = platform::objectAs<placeWW>(place)) {
            out.push_back("WW:" + ww->landskode().value_or("(null)"));
        } else {
            out.push_back("other");
        }
    }
    return out;
}

class ReadPlaceLists : public ::testing::Test {
  protected:
    platform::ObjectList read() {
        platform::Bundle bundle;
        bundle.setResourcePath(folder_.path().string());
        return readPlaceLists(bundle);
    }

    TempFolder folder_;
    platform::LogCapture log_;
    // One record to a line, as the generator writes them.
    const std::string noreg_ = noregRecord("Voss", "4621") + "\n" + noregRecord("Same", "0301") +
                               "\n" + noregRecord("Same", "4601") + "\n";
    const std::string verda_ = verdaRecord("Same", "SE") + "\n" + verdaRecord("Bern", "CH") + "\n" +
                               verdaRecord("Same", "DK") + "\n";
};

TEST_F(ReadPlaceLists, NorwayBeforeAbroadInFileOrderThenSorted) {
    folder_.write("noreg.txt", noreg_);
    folder_.write("verda.txt", verda_);
    const auto places = read();
    // Equal names keep the order they had before the sort, which shows that order.
    EXPECT_EQ(tags(places), (std::vector<std::string>{"WW:\nCH", "NO:\n0301", "NO:\n4601", "WW:SE",
                                                      "WW:\nDK", "NO:4621"}));
    EXPECT_EQ(log_.lines(), (std::vector<std::string>{"allPlaces: 6"}));
}

TEST_F(ReadPlaceLists, MissingVerdaLeavesNorway) {
    folder_.write("noreg.txt", noreg_);
    const auto places = read();
    EXPECT_EQ(tags(places), (std::vector<std::string>{"NO:\n0301", "NO:\n4601", "NO:4621"}));
    EXPECT_TRUE(log_.contains("allPlaces: 3"));
}

TEST_F(ReadPlaceLists, MissingNoregLeavesAbroad) {
    folder_.write("verda.txt", verda_);
    EXPECT_EQ(tags(read()), (std::vector<std::string>{"WW:\nCH", "WW:SE", "WW:\nDK"}));
    EXPECT_TRUE(log_.contains("allPlaces: 3"));
}

TEST_F(ReadPlaceLists, NoListsNoPlaces) {
    EXPECT_TRUE(read().empty());
    EXPECT_EQ(log_.lines(), (std::vector<std::string>{"allPlaces: 0"}));
}

TEST_F(ReadPlaceLists, ListThatIsNotUTF8AddsNothing) {
    // Latin-1 "Å" on its own is no UTF-8.
    folder_.write("noreg.txt", noregRecord("\xC5l", "3236"));
    folder_.write("verda.txt", verda_);
    EXPECT_EQ(tags(read()), (std::vector<std::string>{"WW:\nCH", "WW:SE", "WW:\nDK"}));
    EXPECT_TRUE(log_.contains("allPlaces: 3"));

    folder_.write("noreg.txt", noreg_);
    folder_.write("verda.txt", verdaRecord("Bern\xFF", "CH"));
    log_.clear();
    EXPECT_EQ(read().size(), 3U);
    EXPECT_TRUE(log_.contains("allPlaces: 3"));
}

TEST_F(ReadPlaceLists, ListsAreFoundAsNameDotTxtOnly) {
    folder_.write("noreg", noreg_);
    folder_.write("verda.txt.in", verda_);
    EXPECT_TRUE(read().empty());
    EXPECT_TRUE(log_.contains("allPlaces: 0"));
}

}  // namespace
