// Every image the application asks for by name is in the resource directory as NAME.png
// and NAME@2x.png, decodes, has the size the screen's layout needs, and its 2x is
// exactly twice its 1x.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QSet>
#include <QString>
#include <QStringList>

#include <cctype>
#include <string>
#include <vector>

namespace {

// One parameterised test runs for each expected image: it loads the 1x and 2x files, checks the 1x
// against a size rule and the 2x against the 1x. The list of images joins a fixed table, a
// numbered series and the numbers read from the symbol table, so a new symbol row gets its test
// without a change here. A separate test checks that symbol table itself.
enum class SizeRule { Exact, AtMost, Square, Any };

// Width and height are read only under Exact and AtMost; the other rules leave them at 0.
struct Expected {
    std::string name;  // without ".png"
    SizeRule rule = SizeRule::Any;
    int width = 0;
    int height = 0;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter, so it must stay
// in the namespace of Expected.
void PrintTo(const Expected& e, std::ostream* os) {
    *os << e.name << ".png";
}

// The numbers of resources/symbols.tsv ("number TAB name", # comments).
std::vector<int> symbolNumbers() {
    std::vector<int> out;
    QFile f(QStringLiteral(TOVO_SYMBOLS_TSV));
    // An unreadable file gives an empty list, which would merely drop the symbol images from the
    // suite; TableListsDistinctSymbols turns that into a failure.
    if (!f.open(QIODevice::ReadOnly)) return out;
    for (const QString& line : QString::fromUtf8(f.readAll()).split('\n')) {
        if (line.trimmed().isEmpty() || line.trimmed().startsWith('#')) continue;
        bool ok = false;
        // Takes the text before the first tab, so "12<tab>name" gives 12. A line whose first field
        // is not a number is skipped.
        const int n = line.section('\t', 0, 0).trimmed().toInt(&ok);
        if (ok) out.push_back(n);
    }
    return out;
}

// The names the application asks for, with the sizes its layout fixes.
std::vector<Expected> expectedImages() {
    using R = SizeRule;
    std::vector<Expected> v = {
        {"back", R::Exact, 1024, 768},
        {"header", R::Exact, 1024, 125},
        {"brontelApp2", R::Any},
        {"brontelapp", R::Exact, 95, 21},
        {"favoriteBox", R::Exact, 346, 161},
        {"recentBox", R::Exact, 346, 324},
        {"wcpBox", R::Exact, 346, 269},
        {"grid", R::Exact, 802, 638},
        {"tile", R::Exact, 130, 116},
        {"dayBar", R::Exact, 935, 25},
        {"graphButton2", R::Exact, 53, 54},
        {"fav", R::Exact, 25, 25},
        {"fav2", R::Exact, 18, 17},
        {"uparrow", R::Exact, 22, 29},
        {"downarrow", R::Exact, 22, 29},
        {"blank", R::Exact, 130, 130},
        {"addedFav", R::Any},
        {"sunsetsunriseback", R::Any},
        // Served by the stand-in ad network into the 468 × 60 banner.
        {"houseBanner1", R::Exact, 468, 60},
        {"houseBanner2", R::Exact, 468, 60},
        {"houseBanner3", R::Exact, 468, 60},
    };
    // Adds pil1 to pil13, which may be smaller than 34 × 34 but not larger.
    for (int i = 1; i <= 13; ++i) v.push_back({"pil" + std::to_string(i), R::AtMost, 34, 34});
    for (int n : symbolNumbers()) v.push_back({std::to_string(n), R::Square});
    return v;
}

QString path(const std::string& file) {
    return QStringLiteral(TOVO_RESOURCE_DIR) + '/' + QString::fromStdString(file);
}

bool hasVisiblePixel(const QImage& image) {
    // A picture without an alpha channel becomes fully opaque here, so it passes as visible.
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y)
        for (int x = 0; x < argb.width(); ++x)
            if (qAlpha(argb.pixel(x, y)) > 0) return true;
    return false;
}

class ArtImage : public testing::TestWithParam<Expected> {};

TEST_P(ArtImage, RenderedAt1xAnd2x) {
    const Expected& e = GetParam();
    const QString one = path(e.name + ".png"), two = path(e.name + "@2x.png");
    // ASSERT rather than EXPECT, because the checks further down mean nothing without both files.
    ASSERT_TRUE(QFileInfo::exists(one)) << qPrintable(one) << " is missing";
    ASSERT_TRUE(QFileInfo::exists(two)) << qPrintable(two) << " is missing";

    const QImage image1(one), image2(two);
    ASSERT_FALSE(image1.isNull()) << qPrintable(one) << " does not decode";
    ASSERT_FALSE(image2.isNull()) << qPrintable(two) << " does not decode";
    EXPECT_TRUE(hasVisiblePixel(image1)) << qPrintable(one) << " is fully transparent";

    const int w = image1.width(), h = image1.height();
    switch (e.rule) {
        case SizeRule::Exact:
            EXPECT_EQ(w, e.width) << e.name;
            EXPECT_EQ(h, e.height) << e.name;
            break;
        case SizeRule::AtMost:
            EXPECT_LE(w, e.width) << e.name;
            EXPECT_LE(h, e.height) << e.name;
            break;
        case SizeRule::Square:
            EXPECT_EQ(w, h) << e.name << " (symbols are square so aspect fit is exact)";
            break;
        case SizeRule::Any:
            break;
    }
    EXPECT_GT(w, 0);
    EXPECT_GT(h, 0);
    // Only the 1x is held to the rule; the exact doubling carries it over to the 2x. A header of
    // 1024 × 125 needs a 2x of 2048 × 250.
    EXPECT_EQ(image2.width(), 2 * w) << e.name << "@2x";
    EXPECT_EQ(image2.height(), 2 * h) << e.name << "@2x";
}

// GoogleTest accepts only letters, digits and underscores in these names and needs each to be
// unique. Symbol 42 becomes "symbol_42", while "back" stays as it is.
std::string testName(const testing::TestParamInfo<Expected>& info) {
    std::string s = info.param.name;
    for (char& c : s)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return std::isdigit(static_cast<unsigned char>(s[0])) ? "symbol_" + s : s;
}

// The list is built while the tests are being registered, so the symbol table is read before any
// test runs.
INSTANTIATE_TEST_SUITE_P(Screen, ArtImage, testing::ValuesIn(expectedImages()), testName);

TEST(ArtSymbols, TableListsDistinctSymbols) {
    const std::vector<int> numbers = symbolNumbers();
    // Stops here on an empty table, since the loop below would then pass without checking
    // anything.
    ASSERT_FALSE(numbers.empty()) << "no symbols read from " << TOVO_SYMBOLS_TSV;
    QSet<int> seen;
    for (int n : numbers) {
        EXPECT_GT(n, 0);
        EXPECT_FALSE(seen.contains(n)) << "symbol " << n << " twice";
        seen.insert(n);
    }
}

}  // namespace
