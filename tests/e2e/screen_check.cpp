// Checks a screenshot of the running tovo against what its parts must look like, for the
// end-to-end tests:
//   screen_check frame SHOT RESOURCES   the background with the maker's logo, the header in
//                                        place with its logo button and search field, and the
//                                        footer credit
//   screen_check field SHOT TEXT        the search field at its place in the header shows
//                                        exactly TEXT (drawn by the platform's own search bar)
//   screen_check label SHOT X Y W H FONT SIZE COLOUR ALIGN TEXT
//                                        a label with that frame on one of the screen's white
//                                        cards shows exactly TEXT: FONT "bold" (the bold
//                                        system font) or a font
//                                        name, COLOUR black, darkGray, red, blue or white,
//                                        ALIGN left, center or right
//   screen_check image SHOT X Y W H RESOURCES NAME
//                                        the image NAME of the resource folder is shown
//                                        scaled into that frame
//   screen_check result SHOT ROW TITLE DETAIL
//                                        row ROW (from 0) of the result table under the search
//                                        bar shows TITLE over DETAIL (drawn by the platform's
//                                        own table)
//   screen_check recent SHOT ROW TITLE DETAIL RESOURCES [starred]
//                                        row ROW of the "Last visited" table in its box shows
//                                        TITLE over DETAIL, or nothing when TITLE is empty;
//                                        with the favourite's star when "starred"
// Exits 0 when the screenshot matches, 1 with the reason when it does not, 2 on bad use.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/Resources.h"
#include "platform/RunLoop.h"
#include "platform/SearchBar.h"
#include "platform/TableView.h"
#include "platform/Window.h"
#include "platform/qt/Renderer.h"

namespace {

constexpr int kTolerance = 24;          // per channel, for the rounding of two raster paths
constexpr double kAllowedMiss = 0.005;  // share of an area's pixels that may differ

bool near(QRgb a, QRgb b) {
    return std::abs(qRed(a) - qRed(b)) <= kTolerance &&
           std::abs(qGreen(a) - qGreen(b)) <= kTolerance &&
           std::abs(qBlue(a) - qBlue(b)) <= kTolerance;
}

// Whether `shot` matches one of `expected` pixel by pixel inside `area`, but for `skip`.
bool matches(const char* what, const QImage& shot, const std::vector<QImage>& expected,
             const QRect& area, const std::vector<QRect>& skip = {}) {
    long compared = 0, missed = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            bool skipped = false;
            for (const QRect& s : skip) skipped = skipped || s.contains(x, y);
            if (skipped) continue;
            ++compared;
            bool ok = false;
            for (const QImage& e : expected) ok = ok || near(shot.pixel(x, y), e.pixel(x, y));
            if (!ok) ++missed;
        }
    }
    const bool good = compared > 0 && static_cast<double>(missed) <= kAllowedMiss * compared;
    std::fprintf(good ? stdout : stderr, "%s: %ld of %ld pixels differ%s\n", what, missed, compared,
                 good ? "" : " (too many)");
    return good;
}

QImage load(const std::string& path) {
    QImage image(QString::fromStdString(path));
    if (image.isNull()) std::fprintf(stderr, "cannot read %s\n", path.c_str());
    return image.convertToFormat(QImage::Format_RGB32);
}

// `base` with `overlay` drawn centred on `centre`.
QImage withCentred(QImage base, const QImage& overlay, QPointF centre) {
    QPainter p(&base);
    p.drawImage(centre - QPointF(overlay.width() / 2.0, overlay.height() / 2.0), overlay);
    return base;
}

int checkFrame(const QImage& shot, const std::string& resources) {
    const QImage back = load(resources + "/back.png");
    const QImage header = load(resources + "/header.png");
    const QImage makerLogo(QString::fromStdString(resources + "/brontelApp2.png"));
    const QImage logoButton(QString::fromStdString(resources + "/brontelapp.png"));
    if (back.isNull() || header.isNull() || makerLogo.isNull() || logoButton.isNull()) return 1;

    QImage screen = withCentred(back, makerLogo, {512, 370});
    const QRect logoButtonFrame(915, 63, 95, 21);
    {
        QPainter p(&screen);
        p.drawImage(QPoint(0, 0), QImage(QString::fromStdString(resources + "/header.png")));
    }
    screen = withCentred(screen, logoButton, QRectF(logoButtonFrame).center());

    const QRect searchBar(250, 30, 250, 40);
    const QRect credit(240, 725, 600, 21);
    bool ok = true;
    ok &= matches("background with the maker's logo", shot, {screen}, QRect(0, 125, 1024, 600));
    ok &=
        matches("header with its logo button", shot, {screen}, QRect(0, 0, 1024, 125), {searchBar});
    ok &= matches("header image around the search field", shot, {screen}, QRect(250, 30, 250, 5));
    // The field is drawn: white inside, where the header image is not.
    const QRgb inside = shot.pixel(380, 50);
    if (!near(inside, qRgb(255, 255, 255)) || near(inside, header.pixel(380, 50))) {
        std::fprintf(stderr, "no search field in the header\n");
        ok = false;
    }
    // The credit line: text on the background over most of the footer's width.
    int inkColumns = 0;
    for (int x = credit.left(); x <= credit.right(); ++x) {
        for (int y = credit.top(); y <= credit.bottom(); ++y) {
            if (!near(shot.pixel(x, y), screen.pixel(x, y))) {
                ++inkColumns;
                break;
            }
        }
    }
    std::printf("footer credit: ink in %d of %d columns\n", inkColumns, credit.width());
    if (inkColumns < credit.width() / 2) {
        std::fprintf(stderr, "no credit line in the footer\n");
        ok = false;
    }
    return ok ? 0 : 1;
}

int checkField(const QImage& shot, const std::string& text) {
    // The search bar as the application builds it: without its bar, at its place in the
    // header in place.
    platform::RunLoop::main().setClock(std::make_shared<platform::VirtualClock>());
    auto window = platform::Window::make();
    auto bar = platform::SearchBar::make(platform::RectMake(250, 30, 250, 40));
    bar->subviews().front()->removeFromSuperview();
    window->addSubview(bar);
    window->makeKeyAndVisible();
    bar->setText(text);

    // The caret may be lit or not at the moment of the screenshot: either look matches.
    const double now = platform::RunLoop::main().now();
    const QImage dark =
        platform::renderToImage(*window, now, 1.0, Qt::black).convertToFormat(QImage::Format_RGB32);
    bar->becomeFirstResponder();
    const QImage lit =
        platform::renderToImage(*window, now, 1.0, Qt::black).convertToFormat(QImage::Format_RGB32);

    const auto& field = *bar->searchField();
    const platform::Rect r = field.textRect();
    const platform::Point o = field.convertPointToView(r.origin, nullptr);
    const QRect area(static_cast<int>(o.x), static_cast<int>(o.y) + 3,
                     static_cast<int>(r.size.width), static_cast<int>(r.size.height) - 6);
    const std::string what = "search field showing \"" + text + "\"";
    return matches(what.c_str(), shot, {dark, lit}, area) ? 0 : 1;
}

// Whether `view`, drawn alone at its place on the screen, shows in the shot, compared inside
// the box around what it draws. With a `card` colour (text on one of the screen's white
// cards), every pixel there must match the view drawn on that colour, so that other text
// does not pass; without, the pixels it draws nearly opaque must match (an image over
// whatever lies beneath).
int checkInk(const std::string& what, const QImage& shot, const platform::ViewPtr& view,
             const std::optional<QColor>& card) {
    platform::RunLoop::main().setClock(std::make_shared<platform::VirtualClock>());
    auto window = platform::Window::make();
    window->addSubview(view);
    const double now = platform::RunLoop::main().now();
    const QImage drawn =
        platform::renderToImage(*window, now, 1.0).convertToFormat(QImage::Format_ARGB32);
    const QImage onCard = card ? platform::renderToImage(*window, now, 1.0, *card)
                                     .convertToFormat(QImage::Format_RGB32)
                               : QImage();
    QRect box;
    for (int y = 0; y < drawn.height(); ++y) {
        for (int x = 0; x < drawn.width(); ++x) {
            if (qAlpha(drawn.pixel(x, y)) > 0) box |= QRect(x, y, 1, 1);
        }
    }
    long compared = 0, missed = 0;
    for (int y = box.top(); y <= box.bottom(); ++y) {
        for (int x = box.left(); x <= box.right(); ++x) {
            if (!card && qAlpha(drawn.pixel(x, y)) < 230) continue;
            ++compared;
            if (!near(card ? onCard.pixel(x, y) : drawn.pixel(x, y), shot.pixel(x, y))) ++missed;
        }
    }
    const bool good = compared > 0 && missed <= compared / 100 + 2;
    std::fprintf(good ? stdout : stderr, "%s: %ld of %ld pixels differ%s\n", what.c_str(), missed,
                 compared, good ? "" : " (too many)");
    return good ? 0 : 1;
}

bool readFrame(const std::vector<std::string>& args, size_t first, platform::Rect& frame) {
    try {
        frame = platform::RectMake(std::stod(args.at(first)), std::stod(args.at(first + 1)),
                                   std::stod(args.at(first + 2)), std::stod(args.at(first + 3)));
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

std::optional<platform::Color> colourNamed(const std::string& name) {
    if (name == "black") return platform::Color::blackColor();
    if (name == "darkGray") return platform::Color::darkGrayColor();
    if (name == "red") return platform::Color::redColor();
    if (name == "blue") return platform::Color::blueColor();
    if (name == "white") return platform::Color::whiteColor();
    return std::nullopt;
}

std::optional<platform::TextAlignment> alignmentNamed(const std::string& name) {
    if (name == "left") return platform::TextAlignment::Left;
    if (name == "center") return platform::TextAlignment::Center;
    if (name == "right") return platform::TextAlignment::Right;
    return std::nullopt;
}

// label X Y W H FONT SIZE COLOUR ALIGN TEXT; 2 on bad use.
int checkLabel(const QImage& shot, const std::vector<std::string>& args) {
    platform::Rect frame;
    const auto colour = args.size() == 11 ? colourNamed(args[8]) : std::nullopt;
    const auto alignment = args.size() == 11 ? alignmentNamed(args[9]) : std::nullopt;
    double size = 0;
    try {
        size = args.size() == 11 ? std::stod(args[7]) : 0;
    } catch (const std::exception&) {
    }
    if (!readFrame(args, 2, frame) || !colour || !alignment || size <= 0) return 2;
    auto label = platform::Label::make(frame);
    label->setFont(args[6] == "bold" ? platform::Font::boldSystemFontOfSize(size)
                                     : platform::Font::fontWithName(args[6], size));
    label->setTextColor(*colour);
    label->setTextAlignment(*alignment);
    label->setText(args[10]);
    return checkInk("label showing \"" + args[10] + "\"", shot, label, QColor(Qt::white));
}

// image X Y W H RESOURCES NAME; 2 on bad use.
int checkImage(const QImage& shot, const std::vector<std::string>& args) {
    platform::Rect frame;
    if (args.size() != 8 || !readFrame(args, 2, frame)) return 2;
    platform::Bundle::mainBundle().setResourcePath(args[6]);
    auto image = platform::Image::imageNamed(args[7]);
    if (!image) {
        std::fprintf(stderr, "no image %s in %s\n", args[7].c_str(), args[6].c_str());
        return 1;
    }
    auto view = platform::ImageView::make(frame);
    view->setImage(image);
    return checkInk("image " + args[7], shot, view, std::nullopt);
}

// One row of a table in the fonts and colours of one of the application's two tables.
struct RowLook {
    platform::Font title, detail;
    std::optional<platform::Color> titleColour, detailColour;  // the cell's own without
};

class OneRow : public platform::TableViewDataSource {
  public:
    OneRow(int row, std::string title, std::string detail, RowLook look,
           platform::ImagePtr star = nullptr)
        : row_(row),
          title_(std::move(title)),
          detail_(std::move(detail)),
          look_(std::move(look)),
          star_(std::move(star)) {}
    // An empty title: no row there.
    int tableViewNumberOfRowsInSection(platform::TableView& /*t*/, int /*section*/) override {
        return title_.empty() ? row_ : row_ + 1;
    }
    std::shared_ptr<platform::TableViewCell> tableViewCellForRowAtIndexPath(
        platform::TableView& /*t*/, const platform::IndexPath& p) override {
        auto cell =
            platform::TableViewCell::make(platform::TableViewCellStyle::Subtitle, std::nullopt);
        cell->textLabel()->setFont(look_.title);
        cell->detailTextLabel()->setFont(look_.detail);
        if (look_.titleColour) cell->textLabel()->setTextColor(*look_.titleColour);
        if (look_.detailColour) cell->detailTextLabel()->setTextColor(*look_.detailColour);
        if (p.row == row_) {
            cell->textLabel()->setText(title_);
            cell->detailTextLabel()->setText(detail_);
            if (star_) {
                auto star = platform::ImageView::make(platform::RectMake(245, 12, 18, 17));
                star->setImage(star_);
                cell->contentView()->addSubview(star);
            }
        }
        return cell;
    }

  private:
    int row_;
    std::string title_, detail_;
    RowLook look_;
    platform::ImagePtr star_;
};

// result ROW TITLE DETAIL, or recent ROW TITLE DETAIL RESOURCES [starred]; 2 on bad use.
int checkRow(const QImage& shot, const std::vector<std::string>& args) {
    int row = -1;
    try {
        row = std::stoi(args.at(2));
    } catch (const std::exception&) {
    }
    // At most seven rows of the result table and four of "Last visited" show.
    const bool recent = args[0] == "recent";
    if (row < 0 || row >= (recent ? 4 : 7)) return 2;
    const std::string& title = args.at(3);
    const std::string& detail = args.at(4);
    platform::RunLoop::main().setClock(std::make_shared<platform::VirtualClock>());
    auto window = platform::Window::make();
    std::shared_ptr<platform::TableView> table;
    RowLook look{platform::Font::boldSystemFontOfSize(12), platform::Font::boldSystemFontOfSize(10),
                 std::nullopt, std::nullopt};
    QRect area(280, 65 + row * 44, 190, 43);
    if (recent) {
        // The recents box with its clear table, as the start-up builds them.
        platform::Bundle::mainBundle().setResourcePath(args.at(5));
        auto box = platform::ImageView::make(platform::RectMake(-27, 224, 346, 324));
        box->setImage(platform::Image::imageNamed("recentBox.png"));
        if (!box->image()) {
            std::fprintf(stderr, "no recentBox.png in %s\n", args[5].c_str());
            return 1;
        }
        window->addSubview(box);
        table = platform::TableView::make(platform::RectMake(37, 76, 268, 203));
        table->setBackgroundColor(platform::Color::clearColor());
        box->addSubview(table);
        look = {platform::Font::boldSystemFontOfSize(13), platform::Font::systemFontOfSize(11),
                platform::Color::darkGrayColor(), platform::Color::lightGrayColor()};
        area = QRect(10, 300 + row * 44, 268, 43);
    } else {
        table = platform::TableView::make(
            platform::RectMake(280, 65, 190, std::min(7, row + 1) * 44.0));
        window->addSubview(table);
    }
    const bool starred = recent && args.size() == 7;
    if (starred && args[6] != "starred") return 2;
    OneRow rows(row, title, detail, look,
                starred ? platform::Image::imageNamed("fav2.png") : nullptr);
    table->setDataSource(&rows);
    table->reloadData();
    const QImage expected =
        platform::renderToImage(*window, platform::RunLoop::main().now(), 1.0, Qt::black)
            .convertToFormat(QImage::Format_RGB32);
    const std::string what =
        args[0] + " row " + std::to_string(row) +
        (title.empty() ? std::string(" empty")
                       : " showing \"" + title + "\" over \"" + detail + "\"") +
        (starred ? " with the favourite's star" : "");
    return matches(what.c_str(), shot, {expected}, area) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QGuiApplication app(argc, argv);
    const std::vector<std::string> args(argv + 1, argv + argc);
    const std::string command = args.empty() ? "" : args[0];
    const bool known = (command == "frame" || command == "field") ? args.size() == 3
                       : command == "label"                       ? args.size() == 11
                       : command == "image"                       ? args.size() == 8
                       : command == "result"                      ? args.size() == 5
                       : command == "recent" ? args.size() == 6 || args.size() == 7
                                             : false;
    if (!known) {
        std::fprintf(stderr,
                     "usage: screen_check frame SHOT RESOURCES | field SHOT TEXT\n"
                     "       | label SHOT X Y W H FONT SIZE COLOUR ALIGN TEXT\n"
                     "       | image SHOT X Y W H RESOURCES NAME\n"
                     "       | result SHOT ROW TITLE DETAIL\n"
                     "       | recent SHOT ROW TITLE DETAIL RESOURCES [starred]\n");
        return 2;
    }
    const QImage shot = load(args[1]);
    if (shot.isNull()) return 1;
    if (shot.size() != QSize(1024, 768)) {
        std::fprintf(stderr, "the screenshot is %dx%d, not 1024x768\n", shot.width(),
                     shot.height());
        return 1;
    }
    if (command == "frame") return checkFrame(shot, args[2]);
    if (command == "field") return checkField(shot, args[2]);
    const int result = command == "label"   ? checkLabel(shot, args)
                       : command == "image" ? checkImage(shot, args)
                                            : checkRow(shot, args);
    if (result == 2) std::fprintf(stderr, "screen_check %s: bad arguments\n", command.c_str());
    return result;
}
