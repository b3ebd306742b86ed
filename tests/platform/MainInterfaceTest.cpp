// The main interface file and the classes it names.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/Application.h"

namespace {
std::string writeTemp(const std::string& name, const std::string& text) {
    std::string path = testing::TempDir() + name;
    std::ofstream(path) << text;
    return path;
}
}  // namespace

TEST(MainInterface, NamesDelegateWindowAndRootController) {
    const auto path = writeTemp(
        "mi-ok.json",
        R"({"delegate": "D", "window": {"frame": [0, 0, 1024, 768]}, "rootViewController": "C"})");
    const auto mi = platform::loadMainInterface(path);
    ASSERT_TRUE(mi);
    EXPECT_EQ(mi->delegateClass, "D");
    EXPECT_EQ(mi->viewControllerClass, "C");
    EXPECT_EQ(mi->windowFrame, platform::RectMake(0, 0, 1024, 768));
}

TEST(MainInterface, RejectsWhatNamesNoClasses) {
    for (const char* text :
         {"", "{", R"({"delegate": "D"})", R"({"rootViewController": "C"})", "[1, 2]"}) {
        EXPECT_FALSE(platform::loadMainInterface(writeTemp("mi-bad.json", text))) << text;
    }
    EXPECT_FALSE(platform::loadMainInterface(testing::TempDir() + "no-such-file.json"));
}

TEST(ClassRegistry, MakesRegisteredClassesOnly) {
    auto& registry = platform::ClassRegistry::shared();
    registry.registerClass("TestController",
                           [] { return std::make_shared<platform::ViewController>(); });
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
