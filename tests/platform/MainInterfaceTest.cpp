// The main interface file and the classes it names.
#include <gtest/gtest.h>

#include "platform/Application.h"
#include "support/TempFolder.h"

// Writes small JSON files to a temporary folder and checks which class names and window frame are
// loaded from them, then checks the registry that makes objects from class names. The other tests
// work on the one shared Application: its settings and the handler behind openURL. That object
// outlives each test, so the settings tests use different keys.
TEST(MainInterface, NamesDelegateWindowAndRootController) {
    const tovo::test::TempFolder folder;
    const auto path = folder.write(
        "mi-ok.json",
        R"({"delegate": "D", "window": {"frame": [0, 0, 1024, 768]}, "rootViewController": "C"})");
    const auto mi = platform::loadMainInterface(path.string());
    ASSERT_TRUE(mi);
    EXPECT_EQ(mi->delegateClass, "D");
    EXPECT_EQ(mi->viewControllerClass, "C");
    EXPECT_EQ(mi->windowFrame, platform::RectMake(0, 0, 1024, 768));
}

TEST(MainInterface, RejectsWhatNamesNoClasses) {
    const tovo::test::TempFolder folder;
    // Empty text, JSON cut off, each of the two class names missing in turn, and an array instead
    // of an object.
    for (const char* text :
         {"", "{", R"({"delegate": "D"})", R"({"rootViewController": "C"})", "[1, 2]"}) {
        EXPECT_FALSE(platform::loadMainInterface(folder.write("mi-bad.json", text).string()))
            << text;
    }
    EXPECT_FALSE(platform::loadMainInterface((folder.path() / "no-such-file.json").string()));
}

TEST(ClassRegistry, MakesRegisteredClassesOnly) {
    auto& registry = platform::ClassRegistry::shared();
    registry.registerClass<platform::ViewController>("TestController");
    EXPECT_TRUE(
        std::dynamic_pointer_cast<platform::ViewController>(registry.make("TestController")));
    EXPECT_EQ(registry.make("Unknown"), nullptr);
}

TEST(ApplicationSettings, OverrideWinsOverTheBuildsDefault) {
    auto& app = platform::Application::sharedApplication();
    app.registerDefaultSetting("testKey", "built-in");
    EXPECT_EQ(app.setting("testKey"), "built-in");
    app.setSetting("testKey", "override");
    EXPECT_EQ(app.setting("testKey"), "override");
    EXPECT_EQ(app.setting("noSuchKey"), "");
}

TEST(ApplicationOpenURL, AnswersForTheDesktopAndOpensNoNonAddress) {
    auto& app = platform::Application::sharedApplication();
    std::vector<std::string> asked;
    bool answer = true;
    app.setOpenURLHandler([&](const platform::URL& url) {
        asked.push_back(url.absoluteString());
        return answer;
    });
    EXPECT_TRUE(app.openURL(platform::URL::URLWithString("http://maker.example/")));
    answer = false;
    EXPECT_FALSE(app.openURL(platform::URL::URLWithString("https://forecast.example/")));
    // answer is still false here, so the result alone would not show that the handler was left
    // out; the two entries in asked do.
    EXPECT_FALSE(app.openURL(platform::URL::URLWithString("not an address")));
    EXPECT_FALSE(app.openURL(std::nullopt));
    EXPECT_EQ(asked,
              (std::vector<std::string>{"http://maker.example/", "https://forecast.example/"}));
    // The handler refers to asked and answer, which are locals of this test, so it must not stay
    // in the shared object once they are gone.
    app.setOpenURLHandler(nullptr);
}

TEST(ApplicationSettings, CommandLinePairsOverrideOnlyRegisteredSettings) {
    auto& app = platform::Application::sharedApplication();
    app.registerDefaultSetting("argKey", "built-in");
    app.registerDefaultSetting("otherArgKey", "built-in too");
    // The word after -unknownKey is itself a registered key and must still be read as one, not
    // swallowed as the unknown key's value.
    app.setSettingsFromArguments(
        {"positional", "-unknownKey", "-argKey", "from the command line", "-otherArgKey"});
    EXPECT_EQ(app.setting("argKey"), "from the command line");
    EXPECT_EQ(app.setting("otherArgKey"), "built-in too");  // no value after it
    EXPECT_EQ(app.setting("unknownKey"), "");
    // A key without a value leaves the earlier override standing.
    app.setSettingsFromArguments({"-argKey"});
    EXPECT_EQ(app.setting("argKey"), "from the command line");
}
