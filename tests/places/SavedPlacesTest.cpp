// Saved places: the recent places and the favourite stored as keyed archives in the user
// defaults, loaded by the start-up with its log lines, and read and written the same way by an
// archiver that is not tovo's.
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>
#include <filesystem>
#include <functional>

#include "places/SavedPlaces.h"
#include "platform/KeyedArchiver.h"
#include "platform/TableView.h"
#include "support/AppHarness.h"
#include "support/SavedPlaceRecords.h"

using platform::Text;
using tovo::test::AppHarness;

namespace {

// The slash is joined to the folder at compile time, so a bare file name can be appended.
const std::string kFixtures = TOVO_SAVED_PLACES_FIXTURES "/";

using RecentFields = tovo::test::RecordFields;
using tovo::test::favourite;
using tovo::test::fieldsOf;
using tovo::test::recent;

// Takes a whole list through the fieldsOf for one record, so that lists are compared by their
// texts and not by their pointers.
template <class T>
std::vector<RecentFields> fieldsOf(const std::vector<std::shared_ptr<T>>& list) {
    std::vector<RecentFields> out;
    out.reserve(list.size());
    for (const auto& r : list) out.push_back(fieldsOf(*r));
    return out;
}

// Field texts of JSON records, in the order of `keys`; null and absent alike give null.
std::vector<RecentFields> fieldsOf(const QJsonArray& records,
                                   const std::vector<const char*>& keys) {
    std::vector<RecentFields> out;
    for (const auto& v : records) {
        RecentFields f;
        for (const char* k : keys) {
            // A missing key gives an undefined value, which is no string, and so ends as a null
            // text just as a JSON null does. An empty string stays an empty text, so the two
            // remain distinct in comparisons.
            const QJsonValue x = v.toObject().value(k);
            f.push_back(x.isString() ? Text(x.toString().toStdString()) : Text());
        }
        out.push_back(f);
    }
    return out;
}
// The order matters twice: it must match the order in which fieldsOf lists a record's fields, and
// it is the order expected of the keys in the stored archive.
const std::vector<const char*> kRecentKeys = {"placeName",   "countyName", "communeName",
                                              "countryName", "xmlurl",     "placetype"};
const std::vector<const char*> kFavouriteKeys = {"communeName", "placeName", "countyName",
                                                 "xmlurl"};

// A function that returns a value cannot use ASSERT, so a file that does not open is reported here
// and the test goes on with an empty object.
QJsonObject fixtureRecords() {
    QFile f(QString::fromStdString(kFixtures + "records.json"));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return QJsonDocument::fromJson(f.readAll()).object();
}

// The bytes pass through QByteArray with their length, so zero bytes in a binary property list are
// kept.
std::string fileBytes(const std::string& path) {
    QFile f(QString::fromStdString(path));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path;
    return f.readAll().toStdString();
}

// What the archive script, which reads with Python's own property-list reader, makes of the
// archive under the key of a defaults file.
QJsonArray readByTheScript(const std::string& defaultsFile, const char* key) {
    // The quotes keep a path with spaces as one argument of the shell command.
    const std::string command = std::string("python3 '") + TOVO_KEYED_ARCHIVE_SCRIPT + "' read '" +
                                defaultsFile + "' " + key;
    FILE* p = popen(command.c_str(), "r");
    std::string out;
    char buf[4096];
    // Reads to the end of the output before pclose, which waits for the script. If popen gave no
    // stream, the loop is skipped and the status becomes -1, which fails the check below.
    for (size_t n; p && (n = fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
    const int status = p ? pclose(p) : -1;
    EXPECT_EQ(status, 0) << command << "\n" << out;
    return QJsonDocument::fromJson(QByteArray::fromStdString(out)).array();
}

// Null fields, empty texts, a place abroad (empty municipality, the country as county), and
// names beyond ASCII.
std::vector<aRecentObjectPtr> someRecents() {
    // Each call makes new records, so tests compare them by their fields. The order counts too:
    // Røros comes first and is the place a start without a favourite shows.
    return {
        recent("Røros", "Trøndelag", "Røros", "Norway",
               "http://127.0.0.1:8642/place/Norway/Trøndelag/Røros/Røros/forecast.xml", "Town"),
        recent("Zürich", "Switzerland", "", "Switzerland",
               "http://127.0.0.1:8642/place/Switzerland/Zurich/Zürich/forecast.xml", "City"),
        recent("東京", std::nullopt, std::nullopt, "Japan", "", std::nullopt),
        recent("", "", "", "", "", ""),
    };
}

}  // namespace

TEST(SavedPlaces, FirstStartHasNothingStoredAndWritesNothing) {
    AppHarness app;
    app.launch();
    EXPECT_EQ(app.log.count("init recentarray"), 1u);
    EXPECT_FALSE(app.log.contains("no Recents"));
    EXPECT_FALSE(app.log.contains("Recentdata found"));
    EXPECT_TRUE(app.log.contains("NO FAVES"));
    EXPECT_TRUE(app.delegate->recentArray.empty());
    EXPECT_TRUE(app.delegate->favArray.empty());
    EXPECT_EQ(app.delegate->recentDefaults, platform::UserDefaults::standardUserDefaults());
    // Loaded once the root view is in the window, before the screen is built.
    EXPECT_LT(app.log.indexOf("VDDDLLLL"), app.log.indexOf("init recentarray"));
    EXPECT_LT(app.log.indexOf("init recentarray"), app.log.indexOf("NO FAVES"));
    // Loading only reads: a start with nothing stored must not leave a defaults file behind.
    EXPECT_FALSE(std::filesystem::exists(app.defaultsPath()));
}

TEST(SavedPlaces, BothListsComeBackAfterARestartExactly) {
    // Only the file's bytes leave the inner block. The first app is gone before the second is
    // made, so what the second one loads can come from nowhere but the stored file.
    std::string stored;
    {
        AppHarness first;
        first.delegate->recentArray = someRecents();
        first.delegate->favArray = {favourite("Ålesund", "Møre og Romsdal", std::nullopt, "")};
        first.delegate->saveRecent();
        first.delegate->saveFav();
        stored = fileBytes(first.defaultsPath());
    }
    AppHarness app;
    app.storeDefaultsFile(stored);
    app.launch();
    EXPECT_TRUE(app.log.contains("Recentdata found"));
    EXPECT_EQ(fieldsOf(app.delegate->recentArray), fieldsOf(someRecents()));
    ASSERT_EQ(app.delegate->favArray.size(), 1u);
    // The municipality comes first in a favourite's fields. It was saved as null and the address
    // as an empty text, and each must come back as it was.
    EXPECT_EQ(fieldsOf(*app.delegate->favArray[0]),
              (RecentFields{std::nullopt, "Ålesund", "Møre og Romsdal", ""}));
    EXPECT_TRUE(app.log.contains("HAS FAVES"));
    // The favourite decides the place shown, although the recent list is filled and begins with
    // Røros.
    EXPECT_EQ(app.delegate->currentPlace, "Ålesund");
}

TEST(SavedPlaces, WhatTheRecentEntryHoldsDecidesTheLoadAndItsLogLine) {
    // A well-formed archive whose records are Favorite objects, so this case turns on the class of
    // the records and not on whether the bytes can be read.
    const std::string favouritesArchive = platform::KeyedArchiver::archivedDataWithRootObject(
        std::vector<FavoritePtr>{favourite("Bergen", "Vestland", "Bergen", "")});
    const std::string textValue = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict><key>recent007</key><string>Bergen</string></dict></plist>)";
    // `store` prepares the defaults before the start, `line` is the one log line expected of the
    // load, and `count` is the number of recent places it must give.
    struct Case {
        const char* name;
        std::function<void(AppHarness&)> store;
        const char* line;
        size_t count;
    };
    const Case cases[] = {
        {"nothing", [](AppHarness&) {}, "init recentarray", 0},
        {"an archive of an empty list", [](AppHarness& a) { a.storeRecents({}); }, "no Recents", 0},
        {"bytes that are no archive",
         [](AppHarness& a) { a.storeDefault(kRecentPlacesKey, "Bergen,Vestland"); }, "no Recents",
         0},
        {"an archive of favourites, the wrong class",
         [&](AppHarness& a) { a.storeDefault(kRecentPlacesKey, favouritesArchive); }, "no Recents",
         0},
        {"a text, not data", [&](AppHarness& a) { a.storeDefaultsFile(textValue); }, "no Recents",
         0},
        {"four recent places", [](AppHarness& a) { a.storeRecents(someRecents()); },
         "Recentdata found", 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AppHarness app;
        c.store(app);
        // A file that does not exist counts as empty bytes, so the case with nothing stored also
        // fails if the start writes anything to a new file.
        const std::string before =
            std::filesystem::exists(app.defaultsPath()) ? fileBytes(app.defaultsPath()) : "";
        app.launch();
        // Adds up all three possible lines. A sum of one, together with one hit for the expected
        // line, means that neither of the others was logged.
        size_t lines = 0;
        for (const char* l : {"init recentarray", "no Recents", "Recentdata found"})
            lines += app.log.count(l);
        EXPECT_EQ(lines, 1u);
        EXPECT_EQ(app.log.count(c.line), 1u);
        EXPECT_EQ(app.delegate->recentArray.size(), c.count);
        // What cannot be used stays stored as it was until a save replaces it.
        const std::string after =
            std::filesystem::exists(app.defaultsPath()) ? fileBytes(app.defaultsPath()) : "";
        EXPECT_EQ(after, before);
    }
}

TEST(SavedPlaces, UnusableFavouriteLeavesTheNewestRecentPlaceToStartWithoutALogLine) {
    AppHarness app;
    app.storeRecents(someRecents());
    // The favourite's entry gets Zürich as a recent place, the wrong class. Had it been accepted,
    // the start would show Zürich; the expected Røros is the first of the recent list.
    app.storeDefault(kFavouriteKey, platform::KeyedArchiver::archivedDataWithRootObject(
                                        std::vector<aRecentObjectPtr>{someRecents()[1]}));
    app.launch();
    EXPECT_TRUE(app.delegate->favArray.empty());
    EXPECT_TRUE(app.log.contains("HAS RECENTS"));
    EXPECT_EQ(app.delegate->currentPlace, "Røros");
    // Nothing is said of the favourite: the recent list's line is followed by the place lists'.
    const auto lines = app.log.lines();
    const long found = app.log.indexOf("Recentdata found");
    // These two checks must stop the test, because the line after the found one is read by index
    // next.
    ASSERT_GE(found, 0);
    ASSERT_LT(static_cast<size_t>(found + 1), lines.size());
    EXPECT_EQ(lines[found + 1].rfind("allPlaces: ", 0), 0u) << lines[found + 1];
}

TEST(SavedPlaces, SaveRecentReplacesTheWholeEntryEachTime) {
    AppHarness app;
    app.delegate->recentTableView = platform::TableView::make(platform::RectMake(0, 0, 10, 10));
    app.delegate->recentArray = someRecents();
    // Taken after the table is made, so that only a redraw asked for by the save can raise it.
    const uint64_t drawn = platform::View::displayGeneration();
    app.delegate->saveRecent();
    EXPECT_GT(platform::View::displayGeneration(), drawn);  // the table shows the list again
    ASSERT_EQ(app.log.lines(), (std::vector<std::string>{"Save recent", "Synced"}));

    // Opens the defaults file anew on each call, so the checks see what was written to the file
    // and not the list held by the app. A null result means no usable entry, which differs from an
    // empty list.
    auto stored = [&] {
        return unarchiveSavedList<aRecentObject>(
            platform::UserDefaults(app.defaultsPath()).objectForKey(kRecentPlacesKey));
    };
    ASSERT_TRUE(stored());
    EXPECT_EQ(fieldsOf(*stored()), fieldsOf(someRecents()));

    // One record in place of four: if the save added to the entry instead of replacing it, Røros
    // and the others would still be there.
    app.delegate->recentArray = {someRecents()[2]};
    app.delegate->recentTableView = nullptr;  // no table yet: the save goes on
    app.delegate->saveRecent();
    ASSERT_TRUE(stored());
    EXPECT_EQ(fieldsOf(*stored()), fieldsOf(std::vector<aRecentObjectPtr>{someRecents()[2]}));

    app.delegate->recentArray.clear();
    app.delegate->saveRecent();
    ASSERT_TRUE(stored());  // an archive of an empty list, not a missing entry
    EXPECT_TRUE(stored()->empty());
    // The log is not cleared between the saves, so it holds one line for each of the three, the
    // one without a table and the one of an empty list included.
    EXPECT_EQ(app.log.count("Synced"), 3u);
}

TEST(SavedPlaces, SaveFavStoresTheListSilently) {
    AppHarness app;
    app.delegate->favArray = {favourite("Bergen", "Vestland", "Bergen", "u")};
    app.delegate->saveFav();
    EXPECT_TRUE(app.log.lines().empty());
    auto favs = unarchiveSavedList<Favorite>(
        platform::UserDefaults(app.defaultsPath()).objectForKey(kFavouriteKey));
    ASSERT_TRUE(favs);
    // The fields come in stored order, municipality, place, county and address, while favourite()
    // takes the place first; hence "Bergen" twice before "Vestland".
    EXPECT_EQ(fieldsOf(*favs), (std::vector<RecentFields>{{"Bergen", "Bergen", "Vestland", "u"}}));
    // Saving the favourites must not create an entry for the recent places.
    EXPECT_EQ(platform::UserDefaults(app.defaultsPath()).objectForKey(kRecentPlacesKey), nullptr);
}

// An archive made by the fixture script, apart from tovo's archiver: two favourites, null
// fields, an absent key, empty texts, a text in the mutable form, names beyond ASCII.
TEST(SavedPlaces, ArchivesOfAnotherArchiverLoad) {
    AppHarness app;
    app.storeDefault(kRecentPlacesKey, fileBytes(kFixtures + "recent007.bplist"));
    app.storeDefault(kFavouriteKey, fileBytes(kFixtures + "fav005.bplist"));
    app.launch();
    const QJsonObject expected = fixtureRecords();
    EXPECT_TRUE(app.log.contains("Recentdata found"));
    // The expected texts come from the JSON file next to the archives, so tovo's own archiver has
    // no part in either side of the comparison.
    EXPECT_EQ(fieldsOf(app.delegate->recentArray),
              fieldsOf(expected["recent007"].toArray(), kRecentKeys));
    EXPECT_EQ(fieldsOf(app.delegate->favArray),
              fieldsOf(expected["fav005"].toArray(), kFavouriteKeys));
    ASSERT_EQ(app.delegate->favArray.size(), 2u);  // both load; the first is the favourite
    EXPECT_TRUE(app.log.contains("HAS FAVES"));
    EXPECT_EQ(app.delegate->currentPlace, "Bergen");
    EXPECT_EQ(app.delegate->recentArray[2]->communeName(), std::nullopt);  // the absent key
}

TEST(SavedPlaces, AnotherReaderReadsWhatTovoStoresWithItsKeysInOrder) {
    const QJsonObject fixture = fixtureRecords();
    AppHarness app;
    // The fixture's records, taken in by tovo and saved again.
    app.storeDefault(kRecentPlacesKey, fileBytes(kFixtures + "recent007.bplist"));
    app.storeDefault(kFavouriteKey, fileBytes(kFixtures + "fav005.bplist"));
    app.launch();
    // Both saves replace the fixture's entries, so the script below reads archives written by tovo
    // and not the ones put there at the beginning.
    app.delegate->saveRecent();
    app.delegate->saveFav();

    const QJsonArray recents = readByTheScript(app.defaultsPath(), kRecentPlacesKey);
    const QJsonArray favs = readByTheScript(app.defaultsPath(), kFavouriteKey);
    EXPECT_EQ(fieldsOf(recents, kRecentKeys),
              fieldsOf(fixture["recent007"].toArray(), kRecentKeys));
    EXPECT_EQ(fieldsOf(favs, kFavouriteKeys),
              fieldsOf(fixture["fav005"].toArray(), kFavouriteKeys));
    // Collects the key names of each record in the order the script reports them, and checks the
    // class name of each record on the way.
    auto keysOf = [](const QJsonArray& records, const char* cls) {
        std::vector<std::vector<std::string>> all;
        for (const auto& r : records) {
            EXPECT_EQ(r.toObject()["$class"].toString().toStdString(), cls);
            std::vector<std::string> keys;
            for (const auto& k : r.toObject()["$keys"].toArray())
                keys.push_back(k.toString().toStdString());
            all.push_back(keys);
        }
        return all;
    };
    // Turned into strings so that the keys are compared by their text; const char* values would be
    // compared by address.
    const std::vector<std::string> recentKeys(kRecentKeys.begin(), kRecentKeys.end());
    const std::vector<std::string> favKeys(kFavouriteKeys.begin(), kFavouriteKeys.end());
    // Every key written, null fields included, in the order of the stored form.
    EXPECT_EQ(keysOf(recents, "aRecentObject"),
              std::vector<std::vector<std::string>>(recents.size(), recentKeys));
    EXPECT_EQ(keysOf(favs, "Favorite"),
              std::vector<std::vector<std::string>>(favs.size(), favKeys));
    // The key checks above take their length from what was read, so an empty result would pass
    // them; the fixed sizes rule that out.
    EXPECT_EQ(recents.size(), 4);
    EXPECT_EQ(favs.size(), 2);
}
