// The user defaults: where the file is, read once at first use, every set written whole and
// atomically, an unreadable file kept aside rather than lost, an unwritable folder survived.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>

#include "platform/Log.h"
#include "platform/UserDefaults.h"
#include "support/TempFolder.h"

using platform::Data;
using platform::UserDefaults;
using tovo::test::TempFolder;
namespace fs = std::filesystem;

namespace {

// Runs UserDefaults against real files in a temporary folder. The usual path is to create an
// instance on a file, read or set values through it, and then open a second instance on the same
// path, which has to load from disk and so shows what was really saved. Log output is captured, so
// a test can demand silence as well as a certain complaint. Values are compared as raw bytes, with
// a marker text for a value that is no data, which keeps it apart from empty data.
std::string bytesOf(const platform::ObjectPtr& value) {
    auto data = platform::objectAs<Data>(value);
    return data ? data->bytes() : "<no data>";
}

// A defaults file as another program may have left it: a data value and a text.
constexpr const char* kForeignFile = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0">
<dict>
	<key>recent007</key>
	<data>AAEC/w==</data>
	<key>someone.else</key>
	<string>keep me</string>
</dict>
</plist>
)";

// The test framework builds a new fixture for each test, so files and captured log lines do not
// carry over from one test to the next.
class UserDefaultsTest : public ::testing::Test {
  protected:
    // Builds a path and creates nothing; the subfolder tovo exists once a test writes into it or a
    // save makes it.
    std::string file(const std::string& name = "tovo/tovo.plist") const {
        return (folder.path() / name).string();
    }
    // The order of a directory iterator is unspecified, hence the sort; callers rely on it when
    // they compare or index the names. The iterator throws if the folder does not exist.
    std::vector<std::string> filesIn(const std::string& sub) const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(folder.path() / sub))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    TempFolder folder;
    platform::LogCapture log;
};

}  // namespace

TEST_F(UserDefaultsTest, StandardFileIsInTheConfigurationFolderOfTheApplication) {
    const char* savedHome = std::getenv("HOME");
    const char* savedXdg = std::getenv("XDG_CONFIG_HOME");
    const std::string home = folder.path().string();
    struct Case {
        const char* xdg;  // null: unset
        std::string expected;
    };
    // An unset, an empty and a relative XDG_CONFIG_HOME all fall back to .config under HOME. The
    // paths are only compared as text, so /srv/conf need not exist.
    const Case cases[] = {
        {"/srv/conf", "/srv/conf/tovo/tovo.plist"},
        {nullptr, home + "/.config/tovo/tovo.plist"},
        {"", home + "/.config/tovo/tovo.plist"},
        {"relative/conf", home + "/.config/tovo/tovo.plist"},  // not absolute: ignored
    };
    // HOME points into the temporary folder, which gives the fallback rows a known result.
    setenv("HOME", home.c_str(), 1);
    for (const auto& c : cases) {
        if (c.xdg) {
            setenv("XDG_CONFIG_HOME", c.xdg, 1);
        } else {
            unsetenv("XDG_CONFIG_HOME");
        }
        EXPECT_EQ(UserDefaults::standardDefaultsPath(), c.expected) << (c.xdg ? c.xdg : "unset");
    }

    // The variable has to be set before the shared instance is made anew, since the instance takes
    // its path from it. With the temporary folder as base the path equals file().
    setenv("XDG_CONFIG_HOME", home.c_str(), 1);
    UserDefaults::resetStandardUserDefaults();
    auto first = UserDefaults::standardUserDefaults();
    EXPECT_EQ(first->filePath(), file());
    EXPECT_EQ(UserDefaults::standardUserDefaults(), first);  // one shared instance
    UserDefaults::resetStandardUserDefaults();
    EXPECT_NE(UserDefaults::standardUserDefaults(), first);
    // Drops the instance whose path lies in the temporary folder, so that later users of the
    // shared defaults do not inherit it.
    UserDefaults::resetStandardUserDefaults();

    if (savedHome) setenv("HOME", savedHome, 1);
    savedXdg ? setenv("XDG_CONFIG_HOME", savedXdg, 1) : unsetenv("XDG_CONFIG_HOME");
}

TEST_F(UserDefaultsTest, FirstSetMakesThePrivateFolderAndFileThatAFreshReaderFinds) {
    // None of the folders a, b and tovo exists yet; the first set has to make them all.
    UserDefaults defaults(file("a/b/tovo/tovo.plist"));
    // A missing file means no values and is no error: the log must still be empty at the end of
    // this test.
    EXPECT_EQ(defaults.objectForKey("recent007"), nullptr);
    // The value contains a NUL and an FF byte, to show that data is kept byte for byte; the length
    // 6 keeps the literal from ending at its first byte.
    defaults.setObjectForKey(Data::dataWithBytes(std::string("\0\1bin\xff", 6)), "recent007");
    EXPECT_EQ(bytesOf(defaults.objectForKey("recent007")), std::string("\0\1bin\xff", 6));

    struct stat st {};
    ASSERT_EQ(stat(file("a/b/tovo").c_str(), &st), 0);
    // The mask drops the file type bits and leaves the permissions: folder and file are open to
    // their owner alone.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    ASSERT_EQ(stat(file("a/b/tovo/tovo.plist").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(filesIn("a/b/tovo"), std::vector<std::string>{"tovo.plist"});   // no temporary left
    // rfind with position 0 can match only at the start, so it tests for a prefix. Saves use the
    // binary form, although XML files are read too.
    EXPECT_EQ(folder.read("a/b/tovo/tovo.plist")->rfind("bplist00", 0), 0u);  // the binary form

    UserDefaults again(file("a/b/tovo/tovo.plist"));
    EXPECT_EQ(bytesOf(again.objectForKey("recent007")), std::string("\0\1bin\xff", 6));
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(UserDefaultsTest, EverySetWritesTheWholeFileKeepingOtherKeys) {
    folder.write("tovo/tovo.plist", kForeignFile);
    UserDefaults defaults(file());
    // The base64 text in the file comes back as its four raw bytes; the length is given because
    // the first of them is NUL.
    EXPECT_EQ(bytesOf(defaults.objectForKey("recent007")), std::string("\0\1\2\xff", 4));
    // A value of another kind is there, but is no data.
    auto other = defaults.objectForKey("someone.else");
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(platform::objectAs<Data>(other), nullptr);

    defaults.setObjectForKey(Data::dataWithBytes("fav"), "fav005");
    {
        UserDefaults reader(file());
        EXPECT_EQ(bytesOf(reader.objectForKey("fav005")), "fav");
        EXPECT_EQ(bytesOf(reader.objectForKey("recent007")), std::string("\0\1\2\xff", 4));
    }
    // Empty data and null differ: recent007 stays as a key with zero bytes, while null removes
    // fav005.
    defaults.setObjectForKey(Data::dataWithBytes(""), "recent007");
    defaults.setObjectForKey(nullptr, "fav005");
    UserDefaults reader(file());
    EXPECT_EQ(bytesOf(reader.objectForKey("recent007")), "");
    EXPECT_EQ(reader.objectForKey("fav005"), nullptr);
    auto kept = reader.objectForKey("someone.else");
    EXPECT_TRUE(kept && !platform::objectAs<Data>(kept));
    // The foreign text is looked for in the raw file, which works because the binary form stores
    // ASCII strings as plain bytes.
    EXPECT_NE(folder.read("tovo/tovo.plist")->find("keep me"), std::string::npos);
}

TEST_F(UserDefaultsTest, FileIsReadOnceAtFirstUse) {
    folder.write("tovo/tovo.plist", kForeignFile);
    UserDefaults defaults(file());
    ASSERT_NE(defaults.objectForKey("recent007"), nullptr);
    // With the file gone, a second read from disk would find nothing, so the next lookup can
    // succeed only from memory.
    fs::remove(file());
    EXPECT_NE(defaults.objectForKey("recent007"), nullptr);  // what was read stays
    // A set writes everything this instance holds, not only the new key.
    defaults.setObjectForKey(Data::dataWithBytes("x"), "fav005");
    UserDefaults reader(file());
    EXPECT_NE(reader.objectForKey("recent007"), nullptr);
    EXPECT_NE(reader.objectForKey("someone.else"), nullptr);
}

TEST_F(UserDefaultsTest, UnreadableFileCountsAsEmptyAndIsKeptAsideAtTheNextSave) {
    struct Case {
        const char* name;
        std::string bytes;
    };
    const std::string xml(kForeignFile);
    // An empty file counts as unreadable, unlike a missing one. The last row is a well-formed
    // property list, but an array has no keys to look up. Rows with NUL bytes, or meant to end
    // early, state their lengths.
    const Case cases[] = {
        {"not a property list", "recent007 = Bergen\n"},
        {"empty", ""},
        {"truncated XML", xml.substr(0, xml.size() / 2)},
        {"truncated binary", std::string("bplist00\xd1\x01\x02", 11)},
        {"binary garbage", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)},
        {"an array at the root",
         "<?xml version=\"1.0\"?><plist version=\"1.0\"><array><string>x</string></array></plist>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has its own folder, so the file kept aside by one case is not counted in the
        // next. The log belongs to the fixture and outlives the cases, hence the clear below.
        TempFolder own;
        const std::string path = (own.path() / "tovo.plist").string();
        own.write("tovo.plist", c.bytes);
        log.clear();
        UserDefaults defaults(path);
        EXPECT_EQ(defaults.objectForKey("recent007"), nullptr);
        EXPECT_EQ(defaults.objectForKey("someone.else"), nullptr);
        // Two lookups but one line: the failed read is reported once, not per lookup. The line
        // already names the file to be kept, although nothing is moved before the first save.
        ASSERT_EQ(log.lines().size(), 1u);
        const std::string line = log.lines()[0];
        EXPECT_EQ(line.rfind("Could not read the user defaults in " + path, 0), 0u) << line;
        EXPECT_NE(line.find("kept as " + path + ".corrupt-"), std::string::npos) << line;
        EXPECT_EQ(*own.read("tovo.plist"), c.bytes);  // untouched until a save

        defaults.setObjectForKey(Data::dataWithBytes("new"), "fav005");
        EXPECT_EQ(bytesOf(UserDefaults(path).objectForKey("fav005")), "new");
        std::vector<std::string> aside;
        for (const auto& e : fs::directory_iterator(own.path())) {
            const std::string n = e.path().filename().string();
            if (n != "tovo.plist") aside.push_back(n);
        }
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_NE(line.find(aside[0]), std::string::npos) << "the log names the kept file";
        EXPECT_EQ(*own.read(aside[0]), c.bytes);

        // Kept once: the next save replaces the now readable file as usual.
        defaults.setObjectForKey(Data::dataWithBytes("newer"), "fav005");
        // Two entries remain, tovo.plist and the one kept file. A second save that set the file
        // aside again would make three.
        EXPECT_EQ(std::distance(fs::directory_iterator(own.path()), fs::directory_iterator()), 2);
    }
}

TEST_F(UserDefaultsTest, AFolderInPlaceOfTheFileIsKeptAsideToo) {
    // A folder with content cannot be read as a file or simply replaced by one; it has to be moved
    // aside whole.
    fs::create_directories(folder.path() / "tovo" / "tovo.plist");
    folder.write("tovo/tovo.plist/inside", "x");
    UserDefaults defaults(file());
    EXPECT_EQ(defaults.objectForKey("fav005"), nullptr);
    EXPECT_EQ(log.lines().size(), 1u);
    defaults.setObjectForKey(Data::dataWithBytes("v"), "fav005");
    EXPECT_EQ(bytesOf(UserDefaults(file()).objectForKey("fav005")), "v");
    const auto names = filesIn("tovo");
    ASSERT_EQ(names.size(), 2u);
    // "tovo.plist" is the beginning of the kept name and therefore sorts first, which leaves the
    // kept folder at index 1.
    EXPECT_EQ(folder.read("tovo/" + names[1] + "/inside"), "x");
}

TEST_F(UserDefaultsTest, AnUnwritableFolderIsLoggedAndTheValueStaysForThisRun) {
    // A plain file named tovo blocks the path, so the folder cannot be made and each save fails.
    folder.write("tovo", "a file where the folder should be");
    UserDefaults defaults(file());
    defaults.setObjectForKey(Data::dataWithBytes("kept in memory"), "fav005");
    EXPECT_EQ(bytesOf(defaults.objectForKey("fav005")), "kept in memory");
    // The one line comes from the save. The load before it, on a path that cannot exist, must not
    // be reported as an unreadable file.
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].rfind("Could not save the user defaults to " + file() + ": ", 0), 0u)
        << log.lines()[0];
    // Every failing save says so; nothing else changes.
    defaults.setObjectForKey(Data::dataWithBytes("again"), "fav005");
    EXPECT_EQ(log.lines().size(), 2u);
    EXPECT_EQ(*folder.read("tovo"), "a file where the folder should be");
}
