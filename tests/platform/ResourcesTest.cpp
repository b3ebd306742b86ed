// Resources by name and type, and images by name: decoded once, "@2x" pixels on a
// high-density screen at the same size in points, nothing for an empty or unknown name.
#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>

#include "platform/Image.h"
#include "platform/Resources.h"
#include "support/TempFolder.h"

namespace {

class ResourcesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        QImage one(20, 10, QImage::Format_ARGB32);
        one.fill(Qt::red);
        one.save(QString::fromStdString((dir / "box.png").string()));
        QImage two(40, 20, QImage::Format_ARGB32);
        two.fill(Qt::blue);
        two.save(QString::fromStdString((dir / "box@2x.png").string()));
        one.save(QString::fromStdString((dir / "12.png").string()));
        previous = platform::Bundle::mainBundle().resourcePath();
        platform::Bundle::mainBundle().setResourcePath(dir.string());
        platform::Image::clearCache();
    }
    void TearDown() override {
        platform::Image::setPreferHighDensity(false);
        platform::Bundle::mainBundle().setResourcePath(previous);
        platform::Image::clearCache();
    }
    // Each test's own: the tests run side by side in separate processes.
    const tovo::test::TempFolder folder;
    const std::filesystem::path& dir = folder.path();
    std::string previous;
};

}  // namespace

TEST_F(ResourcesTest, PathsByNameAndType) {
    auto& bundle = platform::Bundle::mainBundle();
    EXPECT_EQ(bundle.pathForResource("box", "png"), (dir / "box.png").string());
    EXPECT_EQ(bundle.pathForResource("box", "txt"), std::nullopt);
    EXPECT_EQ(bundle.pathForResource("", "png"), std::nullopt);
    // A name cannot reach outside the resource folder.
    EXPECT_EQ(bundle.pathForResource("../" + dir.filename().string() + "/box", "png"),
              std::nullopt);
    EXPECT_EQ(bundle.pathForResource("sub/box", "png"), std::nullopt);
}

TEST_F(ResourcesTest, ImagesByNameAreDecodedOnce) {
    const auto a = platform::Image::imageNamed("box.png");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->size(), (platform::Size{20, 10}));
    EXPECT_EQ(platform::Image::imageNamed("box.png"), a);
    // A symbol number names its PNG resource.
    EXPECT_TRUE(platform::Image::imageNamed("12"));
    EXPECT_EQ(platform::Image::imageNamed(""), nullptr);
    EXPECT_EQ(platform::Image::imageNamed("missing.png"), nullptr);
}

TEST_F(ResourcesTest, HighDensityUsesTheDoublePixelsAtTheSameSize) {
    platform::Image::setPreferHighDensity(true);
    const auto img = platform::Image::imageNamed("box.png");
    ASSERT_TRUE(img);
    EXPECT_EQ(img->size(), (platform::Size{20, 10}));
    // Without a double-density file the plain one serves.
    const auto plain = platform::Image::imageNamed("12.png");
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->size(), (platform::Size{20, 10}));
}

TEST(ImageFromData, DecodesOrGivesNothing) {
    EXPECT_EQ(platform::Image::imageWithData("not an image"), nullptr);
    EXPECT_EQ(platform::Image::imageWithData(""), nullptr);
}

TEST(TextFiles, UTF8OnlyAndMissingFiles) {
    const tovo::test::TempFolder folder;
    auto path = folder.write("text.txt", "Troms\xc3\xb8\t");
    EXPECT_EQ(platform::stringWithContentsOfFileUTF8(path.string()), "Troms\xc3\xb8\t");
    path = folder.write("text.txt", "Troms\xf8");
    EXPECT_EQ(platform::stringWithContentsOfFileUTF8(path.string()), std::nullopt);
    EXPECT_EQ(platform::stringWithContentsOfFileUTF8(path.string() + ".missing"), std::nullopt);
}
