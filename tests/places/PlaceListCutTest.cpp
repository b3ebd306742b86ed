// Cutting list texts into records: TAB is the only separator, N pieces make a record, and
// what is left over at the end is dropped.
#include <gtest/gtest.h>

#include <string>

#include "PlaceTestSupport.h"
#include "places/PlaceListFile.h"
#include "places/PlaceNO.h"
#include "places/placeWW.h"

using tovo::test::numberedFields;
using tovo::test::tabbed;

namespace {

// Gives the record in its concrete type. The index goes into the message because many tests share
// this check.
template <class T>
std::shared_ptr<T> at(const platform::ObjectList& list, size_t i) {
    auto record = platform::objectAs<T>(list.at(i));
    EXPECT_NE(record, nullptr) << "record " << i << " has another type";
    return record;
}

// The number of pieces is the number of TABs plus one, so an empty text still gives one empty
// piece and three TABs give four. The pieces are views, valid only as long as the text they were
// cut from.
TEST(PiecesSeparatedByTab, KeepsEmptyPiecesAndLineBreaks) {
    EXPECT_EQ(piecesSeparatedByTab(""), (std::vector<std::string_view>{""}));
    EXPECT_EQ(piecesSeparatedByTab("a\t\tb\n\t"),
              (std::vector<std::string_view>{"a", "", "b\n", ""}));
    EXPECT_EQ(piecesSeparatedByTab("\t"), (std::vector<std::string_view>{"", ""}));
    EXPECT_EQ(piecesSeparatedByTab("one\ntwo"), (std::vector<std::string_view>{"one\ntwo"}));
}

// numberedFields puts a TAB behind every field, the last included. Only that one is removed, so
// the text ends in its last field.
std::string withoutLastTab(std::string text) {
    if (!text.empty() && text.back() == '\t') text.pop_back();
    return text;
}

// Each text is cut both ways, into records of 14 and of 17 fields.
struct CountCase {
    const char* what;
    std::string text;
    size_t noregRecords;
    size_t verdaRecords;
};

// The count is the number of pieces divided by the record's field count, rounded down. 16 fields
// with their last TAB make 17 pieces, hence one record of each kind; 28 fields make 29 pieces,
// hence two of 14 and one of 17.
TEST(CutRecords, RecordCountFollowsTheNumberOfPieces) {
    const std::vector<CountCase> cases = {
        {"empty text", "", 0, 0},
        {"13 fields without the last TAB", withoutLastTab(numberedFields(13)), 0, 0},
        // The empty piece after the 13th TAB is the 14th field.
        {"13 fields", numberedFields(13), 1, 0},
        {"14 fields without the last TAB", withoutLastTab(numberedFields(14)), 1, 0},
        {"14 fields", numberedFields(14), 1, 0},
        {"16 fields without the last TAB", withoutLastTab(numberedFields(16)), 1, 0},
        {"16 fields", numberedFields(16), 1, 1},
        {"17 fields", numberedFields(17), 1, 1},
        {"28 fields", numberedFields(28), 2, 1},
        {"30 fields", numberedFields(30), 2, 1},
        {"34 fields", numberedFields(34), 2, 2},
        {"only TABs", std::string(14, '\t'), 1, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(placesFromNoregText(c.text).size(), c.noregRecords) << c.what;
        EXPECT_EQ(placesFromVerdaText(c.text).size(), c.verdaRecords) << c.what;
    }
}

// 30 fields give 31 pieces. Two records use 28 of them, and f29, f30 and the empty last piece are
// dropped.
TEST(CutRecords, LeftoverPiecesMakeNoPartialRecord) {
    const auto places = placesFromNoregText(numberedFields(30));
    ASSERT_EQ(places.size(), 2U);
    EXPECT_EQ(at<PlaceNO>(places, 0)->kommunenr(), "f1");
    EXPECT_EQ(at<PlaceNO>(places, 1)->kommunenr(), "f15");
    EXPECT_EQ(at<PlaceNO>(places, 1)->enXML(), "f28");
}

// With the last TAB there are 35 pieces, without it 34, and both give two records of 17.
TEST(CutRecords, LastTabMakesNoDifference) {
    const std::string withTab = numberedFields(17, "v") + numberedFields(17, "w");
    const std::string withoutTab = withoutLastTab(withTab);
    const auto a = placesFromVerdaText(withTab);
    const auto b = placesFromVerdaText(withoutTab);
    ASSERT_EQ(a.size(), 2U);
    ASSERT_EQ(b.size(), 2U);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(at<placeWW>(a, i)->landskode(), at<placeWW>(b, i)->landskode());
        EXPECT_EQ(at<placeWW>(a, i)->stedsnavnEN(), at<placeWW>(b, i)->stedsnavnEN());
        EXPECT_EQ(at<placeWW>(a, i)->enXML(), at<placeWW>(b, i)->enXML());
    }
    // This field is closed by the end of the text instead of a TAB and must still be complete.
    EXPECT_EQ(at<placeWW>(b, 1)->enXML(), "w17");
}

// The line break follows the TAB of the 14th field, so it opens the 15th piece, which becomes
// "\nb1". The one at the very end is a 29th piece of its own and is dropped.
TEST(CutRecords, LineBreakBelongsToTheNextRecordsFirstField) {
    const std::string text = numberedFields(14, "a") + "\n" + numberedFields(14, "b") + "\n";
    const auto places = placesFromNoregText(text);
    ASSERT_EQ(places.size(), 2U);
    const auto first = at<PlaceNO>(places, 0);
    const auto second = at<PlaceNO>(places, 1);
    EXPECT_EQ(first->kommunenr(), "a1");
    EXPECT_EQ(first->enXML(), "a14");
    EXPECT_EQ(second->kommunenr(), "\nb1");
    EXPECT_EQ(second->stedsnavnEN(), "b2");
    EXPECT_EQ(second->enXML(), "b14");
}

// Outer spaces, a carriage return, leading zeros and an inner line break all reach the record
// unchanged.
TEST(CutRecords, NothingIsTrimmedOrConverted) {
    std::vector<std::string> fields(14, "x");
    fields[1] = " Ål \r";
    fields[2] = "007";
    fields[13] = "line\nbreak";
    const auto place = at<PlaceNO>(placesFromNoregText(tabbed(fields)), 0);
    EXPECT_EQ(place->stedsnavnEN(), " Ål \r");
    EXPECT_EQ(place->pri(), "007");
    EXPECT_EQ(place->enXML(), "line\nbreak");
}

// The text has 14 TABs and so 15 pieces: the first 14 fill the record, the last is left over.
// Fields with nothing between their TABs are present but empty.
TEST(CutRecords, EmptyFieldIsEmptyTextNotAbsent) {
    const auto place = at<PlaceNO>(placesFromNoregText("0301\t\tf3" + std::string(12, '\t')), 0);
    // Reading an absent optional through * is undefined, so the test must stop here if the field
    // is missing.
    ASSERT_TRUE(place->stedsnavnEN().has_value());
    EXPECT_EQ(*place->stedsnavnEN(), "");
    ASSERT_TRUE(place->enXML().has_value());
    EXPECT_EQ(*place->enXML(), "");
    EXPECT_EQ(place->pri(), "f3");
}

// A pointer to a getter of T, which lets the order tests walk the fields in a loop.
template <class T>
using Getter = const platform::Text& (T::*)() const;

TEST(CutRecords, NoregFieldsInFileOrder) {
    const std::vector<Getter<PlaceNO>> order = {
        &PlaceNO::kommunenr,   &PlaceNO::stedsnavnEN, &PlaceNO::pri,     &PlaceNO::stedstypeNN,
        &PlaceNO::stedstypeBM, &PlaceNO::stedstypeEN, &PlaceNO::kommune, &PlaceNO::fylke,
        &PlaceNO::lat,         &PlaceNO::lon,         &PlaceNO::moh,     &PlaceNO::nnXML,
        &PlaceNO::bmXML,       &PlaceNO::enXML};
    // Ties the table to the count used for cutting, so a field added to one but not the other
    // fails here.
    ASSERT_EQ(order.size(), kNoregFieldCount);
    const auto place = at<PlaceNO>(placesFromNoregText(numberedFields(14)), 0);
    for (size_t i = 0; i < order.size(); ++i) {
        // The outer parentheses are required because a call binds tighter than .*, while *place is
        // evaluated before it. Field i must hold "f" and i + 1, so two swapped fields fail at both
        // positions.
        EXPECT_EQ((*place.*order[i])(), "f" + std::to_string(i + 1)) << "field " << i + 1;
    }
}

TEST(CutRecords, VerdaFieldsInFileOrder) {
    const std::vector<Getter<placeWW>> order = {
        &placeWW::landskode,   &placeWW::stedsnavnNN, &placeWW::stedsnavnBM, &placeWW::stedsnavnEN,
        &placeWW::geonamesid,  &placeWW::stedstypeNN, &placeWW::stedstypeBM, &placeWW::stedstypeEN,
        &placeWW::landsnavnNN, &placeWW::landsnavnBM, &placeWW::landsnavnEN, &placeWW::lat,
        &placeWW::lon,         &placeWW::moh,         &placeWW::nnXML,       &placeWW::bmXML,
        &placeWW::enXML};
    // The same check for the 17 fields of the other record type, whose order differs from the
    // first.
    ASSERT_EQ(order.size(), kVerdaFieldCount);
    const auto place = at<placeWW>(placesFromVerdaText(numberedFields(17)), 0);
    for (size_t i = 0; i < order.size(); ++i) {
        EXPECT_EQ((*place.*order[i])(), "f" + std::to_string(i + 1)) << "field " << i + 1;
    }
}

// Absent and empty are separate states: setting an empty string makes a field present, and setting
// nullopt makes it absent again.
TEST(PlaceRecords, FieldsAreAbsentUntilSet) {
    PlaceNO no;
    placeWW ww;
    EXPECT_FALSE(no.stedsnavnEN().has_value());
    EXPECT_FALSE(no.enXML().has_value());
    EXPECT_FALSE(ww.landskode().has_value());
    no.setStedsnavnEN(std::string());
    EXPECT_EQ(no.stedsnavnEN(), "");
    ww.setEnXML("x");
    EXPECT_EQ(ww.enXML(), "x");
    ww.setEnXML(std::nullopt);
    EXPECT_FALSE(ww.enXML().has_value());
}

}  // namespace
