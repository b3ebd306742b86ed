// Classes by name: the platform's own classes are known from the start, a class answers for
// its instances and its subclasses' instances, and the main interface file's are made by name.
#include <gtest/gtest.h>

#include "platform/ClassRegistry.h"
#include "platform/SearchBar.h"
#include "platform/ViewController.h"

using platform::ClassRegistry;
using platform::NSClassFromString;

namespace {

class TintedBackground : public platform::SearchBarBackground {};

class NeedsAnArgument : public platform::Object {
  public:
    explicit NeedsAnArgument(int /*n*/) {}
};

TEST(ClassRegistry, ThePlatformsSearchBarBackgroundIsKnownByName) {
    const platform::Class* cls = NSClassFromString("UISearchBarBackground");
    ASSERT_NE(cls, nullptr);
    EXPECT_EQ(cls->name(), "UISearchBarBackground");
    EXPECT_EQ(NSClassFromString("UISearchBarBackground"), cls) << "one class, found again";
    EXPECT_EQ(NSClassFromString("UISearchBarBackgroundX"), nullptr);
    EXPECT_EQ(NSClassFromString(""), nullptr);

    struct Case {
        const char* what;
        std::shared_ptr<platform::Object> object;
        bool kind;
    };
    const std::vector<Case> cases{
        {"the class itself", std::make_shared<platform::SearchBarBackground>(), true},
        {"a subclass", std::make_shared<TintedBackground>(), true},
        {"another view", platform::View::make({}), false},
        {"the field beside it", platform::SearchField::make({}), false},
    };
    for (const Case& c : cases) EXPECT_EQ(c.object->isKindOfClass(cls), c.kind) << c.what;
    EXPECT_FALSE(platform::View::make({})->isKindOfClass(nullptr)) << "no class, no kind";
}

TEST(ClassRegistry, MakesClassesThatNeedNoArguments) {
    auto& registry = ClassRegistry::shared();
    registry.registerClass<NeedsAnArgument>("NeedsAnArgument");
    const platform::Class* cls = NSClassFromString("NeedsAnArgument");
    ASSERT_NE(cls, nullptr);
    EXPECT_EQ(cls->make(), nullptr);
    EXPECT_TRUE(NeedsAnArgument(1).isKindOfClass(cls));

    // A second registration of a name replaces the first, and the class found before
    // answers for the new one.
    registry.registerClass<platform::ViewController>("NeedsAnArgument");
    EXPECT_EQ(NSClassFromString("NeedsAnArgument"), cls);
    EXPECT_TRUE(std::dynamic_pointer_cast<platform::ViewController>(cls->make()));
    EXPECT_FALSE(NeedsAnArgument(1).isKindOfClass(cls));
}

}  // namespace
