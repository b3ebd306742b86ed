#include "render.h"

#include <QFileInfo>
#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QSaveFile>
#include <QSvgRenderer>

#include <cmath>
#include <stdexcept>

namespace tovo::art {
namespace {

[[noreturn]] void fail(const QString& message) {
    throw std::runtime_error(message.toStdString());
}

// Warnings of Qt's SVG module while one document renders (unsupported elements,
// unknown references, ...). They make the render fail: art must not silently degrade.
QStringList* g_svgWarnings = nullptr;
// The handler that was active before the render; it still receives the messages the collector does
// not keep, and is put back afterwards.
QtMessageHandler g_previousHandler = nullptr;

// Keeps a message only if it is a warning whose category begins with "qt.svg", so subcategories
// count too. A kept message is not passed on, as it reaches the caller in the exception text
// instead.
void collectSvgWarnings(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (g_svgWarnings && type == QtWarningMsg && context.category &&
        QByteArray(context.category).startsWith("qt.svg")) {
        g_svgWarnings->append(message);
        return;
    }
    if (g_previousHandler) g_previousHandler(type, context, message);
}

}  // namespace

// The SVG is stretched over the whole image whatever size it declares: 100 x 50 at scale 2 gives
// 200 x 100 pixels. `where` only prefixes error messages. The collector works through two globals,
// so two renders must not overlap in time.
QImage renderSvg(const QString& svg, QSize size, int scale, const QString& where) {
    if (size.isEmpty()) fail(where + QStringLiteral(": empty size"));
    QStringList warnings;
    // The list and the handler must be in place before the renderer is constructed, because
    // parsing happens in its constructor and can already warn.
    g_svgWarnings = &warnings;
    g_previousHandler = qInstallMessageHandler(collectSvgWarnings);
    QSvgRenderer renderer(svg.toUtf8());
    QImage image(size * scale, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined contents; without this, areas the SVG leaves unpainted would show
    // garbage instead of being transparent.
    image.fill(Qt::transparent);
    if (renderer.isValid()) {
        QPainter painter(&image);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform |
                               QPainter::TextAntialiasing);
        renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size * scale)));
    }
    // Handler and pointer are reset before the checks below can throw, otherwise g_svgWarnings
    // would keep pointing at a list that no longer exists.
    qInstallMessageHandler(g_previousHandler);
    g_svgWarnings = nullptr;
    // A document that does not parse is reported as such, and any warnings gathered along the way
    // are dropped.
    if (!renderer.isValid()) fail(where + QStringLiteral(": the SVG does not parse"));
    if (!warnings.isEmpty())
        fail(where + QStringLiteral(": ") + warnings.join(QStringLiteral("; ")));
    return image;
}

void savePng(const QImage& image, const QString& path) {
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves an existing PNG as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || !image.save(&file, "PNG") || !file.commit())
        fail(QStringLiteral("cannot write %1").arg(path));
}

QImage loadPng(const QString& path) {
    QImage image(path);
    if (image.isNull()) fail(QStringLiteral("cannot read image %1").arg(path));
    image.setDevicePixelRatio(1);  // Qt reads 2 from an "@2x" file name; callers set their own
    return image;
}

// The last part of `prefix` names the image in error messages. The 1x file is on disk before the
// 2x render starts, so it stays there if the second one throws.
void renderPair(const QString& svg, QSize size, const QString& prefix) {
    const QString name = QFileInfo(prefix).fileName();
    savePng(renderSvg(svg, size, 1, name), prefix + QStringLiteral(".png"));
    savePng(renderSvg(svg, size, 2, name + QStringLiteral("@2x")),
            prefix + QStringLiteral("@2x.png"));
}

// Works in two passes: the first loads the images and places them in rows, which gives the sheet's
// height, and the second paints them. Throws if one of the images cannot be read.
QImage contactSheet(const QString& dir, const QStringList& names, int width) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(11);
    const QFontMetrics fm(font);
    const int pad = 14, labelHeight = fm.height() + 4;

    struct Cell {
        QString label;
        QImage image;
        QRect frame;  // the image's place on the sheet
    };
    QList<Cell> cells;
    int x = pad, y = pad, rowHeight = 0;
    for (const QString& name : names) {
        Cell c{
            name + QStringLiteral(".png"), loadPng(dir + '/' + name + QStringLiteral(".png")), {}};
        // A cell is as wide as the wider of image and label, so that long names do not run into
        // their neighbours.
        const int cellWidth = std::max(c.image.width(), fm.horizontalAdvance(c.label));
        // Wraps when the cell would cross the right margin. With width 400 and cells of 100, they
        // start at 14, 128 and 242; the next would end at 456, past 386, and opens a new row. The
        // test on x keeps a cell wider than the sheet from leaving an empty row before it.
        if (x > pad && x + cellWidth > width - pad) {
            x = pad;
            y += rowHeight + labelHeight + pad;
            rowHeight = 0;
        }
        // Centres the image in its cell: 20 wide under a label of 60 moves it 20 to the right.
        // Images in a row share their top edge.
        c.frame = QRect(QPoint(x + (cellWidth - c.image.width()) / 2, y), c.image.size());
        x += cellWidth + pad;
        rowHeight = std::max(rowHeight, c.image.height());
        cells.append(c);
    }
    // y is still the top of the last row, whose height has not been added yet.
    QImage sheet(width, y + rowHeight + labelHeight + pad, QImage::Format_ARGB32_Premultiplied);
    sheet.fill(QColor(0xb4, 0xb8, 0xbe));
    QPainter p(&sheet);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setFont(font);
    for (const Cell& c : cells) {
        p.setPen(QColor(0, 0, 0, 40));
        // An outline drawn with a one-pixel pen reaches one pixel beyond its rectangle's size, so
        // this shift puts it just outside the image on all four sides.
        p.drawRect(c.frame.adjusted(-1, -1, 0, 0));
        p.drawImage(c.frame.topLeft(), c.image);
        p.setPen(QColor(0x20, 0x20, 0x20));
        // QRect::bottom() is the image's last pixel row, so the label starts after two clear rows.
        const QRect label(c.frame.center().x() - 200, c.frame.bottom() + 3, 400, labelHeight);
        p.drawText(label, Qt::AlignHCenter | Qt::AlignTop, c.label);
    }
    return sheet;
}

// ---------------------------------------------------------------------------------------
// The mock screen.

namespace {

class Mock {
  public:
    Mock(const QString& dir, int scale) : dir_(dir), scale_(scale) {}

    // Loads the file anew on each call. The pixel ratio makes a 200 x 100 @2x file measure 100 x
    // 50, the size of its 1x twin. Scale should be 1 or 2, since other values take the 1x file but
    // still divide its size.
    QImage image(const QString& name) {
        const QString file =
            scale_ == 2 ? name + QStringLiteral("@2x.png") : name + QStringLiteral(".png");
        QImage img = loadPng(dir_ + '/' + file);
        img.setDevicePixelRatio(scale_);
        return img;
    }
    // `at` is the top left corner. The opacity replaces the painter's own for this image and is
    // undone by restore.
    void draw(QPainter& p, const QString& name, QPointF at, double opacity = 1.0) {
        const QImage img = image(name);
        p.save();
        p.setOpacity(opacity);
        p.drawImage(at, img);
        p.restore();
    }
    void drawCentred(QPainter& p, const QString& name, QPointF centre, double opacity = 1.0) {
        const QImage img = image(name);
        const QSizeF s = img.deviceIndependentSize();
        draw(p, name, centre - QPointF(s.width() / 2, s.height() / 2), opacity);
    }
    // Aspect fit into `frame`, centred.
    void drawFit(QPainter& p, const QString& name, QRectF frame) {
        const QImage img = image(name);
        QSizeF s = img.deviceIndependentSize();
        // Small images are enlarged as well as large ones reduced: 100 x 50 in a 48 x 48 frame
        // becomes 48 x 24.
        s.scale(frame.size(), Qt::KeepAspectRatio);
        p.drawImage(QRectF(frame.center() - QPointF(s.width() / 2, s.height() / 2), s), img);
    }
    // Centred at its own size, turned clockwise by `degrees` (how the app shows wind).
    void drawTurned(QPainter& p, const QString& name, QRectF frame, double degrees) {
        const QImage img = image(name);
        const QSizeF s = img.deviceIndependentSize();
        p.save();
        // The origin moves to the centre first, so that the rotation turns the image about its own
        // middle rather than the painter's corner.
        p.translate(frame.center());
        p.rotate(degrees);
        p.drawImage(QPointF(-s.width() / 2, -s.height() / 2), img);
        p.restore();
    }

  private:
    QString dir_;
    int scale_;
};

// Leaves its font and pen set on the painter, so code that draws lines or shapes afterwards must
// set its own pen. `px` is in screen units: 11 covers 22 pixels at scale 2.
void text(QPainter& p, QRectF r, const QString& s, const QColor& color, int px, bool bold,
          Qt::Alignment align = Qt::AlignCenter,
          const QString& family = QStringLiteral("Liberation Sans")) {
    QFont f(family);
    f.setPixelSize(px);
    f.setBold(bold);
    p.setFont(f);
    p.setPen(color);
    p.drawText(r, align | Qt::TextWordWrap, s);
}

const QColor kDarkGrey(0x55, 0x55, 0x55);
const QColor kLightGrey(0xaa, 0xaa, 0xaa);
const QColor kWarm(0xd0, 0x21, 0x21);
const QColor kCold(0x1f, 0x5f, 0xc8);

void drawFavourite(Mock& m, QPainter& p) {
    p.save();
    // From here coordinates are relative to the box image, whose left 27 units lie off screen: x =
    // 45 lands at 18.
    p.translate(-27, 122);
    m.draw(p, "favoriteBox", {0, 0});
    text(p, {92, 35, 157, 30}, "My Favorite Place", kDarkGrey, 16, true);
    text(p, {45, 62, 167, 23}, "Bergen", Qt::black, 14, true, Qt::AlignLeft | Qt::AlignVCenter);
    text(p, {240, 67, 73, 18}, "12-18", Qt::black, 10, false, Qt::AlignLeft | Qt::AlignVCenter,
         "Arial");
    text(p, {65, 72, 66, 58}, "14°", kWarm, 36, true);
    m.drawFit(p, "9", {120, 75, 48, 48});
    // The angles add up to 360, a full turn, so this arrow appears just as it is in its file.
    m.drawTurned(p, "pil5", {180, 75, 48, 48}, 225 + 135);
    text(p, {220, 87, 60, 18}, "6 m/s", kDarkGrey, 10, false, Qt::AlignRight | Qt::AlignVCenter,
         "Arial");
    text(p, {220, 98, 60, 18}, "1.2 mm", kDarkGrey, 10, false, Qt::AlignRight | Qt::AlignVCenter,
         "Arial");
    p.restore();
}

void drawPressure(Mock& m, QPainter& p) {
    p.save();
    p.translate(-27, 490);
    m.draw(p, "wcpBox", {0, 0});
    text(p, {92, 40, 157, 30}, "Barometric pressure", Qt::white, 16, true);
    text(p, {40, 75, 260, 60}, "1024 hPa", kDarkGrey, 45, true, Qt::AlignHCenter | Qt::AlignTop);
    // Overlaps the rectangle above on purpose of alignment: the value hangs from y = 75, while
    // this line is centred on y = 130.
    text(p, {40, 100, 260, 60}, "12:00-18:00", kDarkGrey, 11, true,
         Qt::AlignHCenter | Qt::AlignVCenter);
    text(p, {75, 164, 80, 40}, "1019 hPa", kDarkGrey, 13, true);
    text(p, {75, 189, 80, 40}, "in 6 h", kDarkGrey, 11, true);
    text(p, {190, 164, 80, 40}, "1027 hPa", kDarkGrey, 13, true);
    text(p, {190, 189, 80, 40}, "in 24 h", kDarkGrey, 11, true);
    m.draw(p, "downarrow", {60, 175});
    m.draw(p, "uparrow", {175, 175});
    p.restore();
}

void drawRecents(Mock& m, QPainter& p) {
    p.save();
    p.translate(-27, 224);
    m.draw(p, "recentBox", {0, 0});
    text(p, {95, 40, 150, 30}, "Last visited", Qt::white, 16, true);
    // Both lists are read with the same index, so they must stay equally long.
    const QStringList places{"Bergen", "Tromsø", "Madrid", "Reykjavík"};
    const QStringList details{"Vestland, Norway", "Troms, Norway", "Madrid, Spain", "Iceland"};
    for (int i = 0; i < places.size(); ++i) {
        const QRectF row(37, 76 + i * 44, 268, 44);
        p.fillRect(row.adjusted(0, 0, 0, -1), Qt::white);
        // QRectF::bottom() is top plus height, unlike QRect's, so the separator fills exactly the
        // last unit that the white fill leaves out: 119 to 120 in the first row.
        p.fillRect(QRectF(row.left() + 10, row.bottom() - 1, row.width() - 10, 1),
                   QColor(0xdd, 0xdd, 0xdd));
        text(p, row.adjusted(10, 4, -30, -20), places[i], kDarkGrey, 13, true,
             Qt::AlignLeft | Qt::AlignVCenter);
        text(p, row.adjusted(10, 22, -30, -4), details[i], kLightGrey, 11, false,
             Qt::AlignLeft | Qt::AlignVCenter);
        if (i == 0) m.draw(p, "fav2", {row.right() - 28, row.top() + 13});
    }
    p.restore();
}

// Works in screen coordinates without save and restore, so its pen, brush and font stay on the
// painter for whatever is drawn next.
void drawHeader(Mock& m, QPainter& p) {
    m.draw(p, "header", {0, 0});
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QColor(0xc8, 0xc8, 0xc8));
    p.setBrush(Qt::white);
    // The half units put the one-unit outline on pixel centres, which keeps it sharp at 1x under
    // antialiasing.
    p.drawRoundedRect(QRectF(250.5, 30.5, 249, 39), 8, 8);
    text(p, {262, 30, 230, 40}, "Search for a place", QColor(0xb0, 0xb0, 0xb0), 15, false,
         Qt::AlignLeft | Qt::AlignVCenter);
    const QStringList temps{"31°", "12 mm", "-8°"};
    const QStringList names{"Sevilla", "Bergen", "Kiruna"};
    for (int i = 0; i < 3; ++i) {
        text(p, {555, 18.0 + 20 * i, 60, 20}, temps[i], Qt::black, 11, true,
             Qt::AlignLeft | Qt::AlignVCenter);
        text(p, {620, 18.0 + 20 * i, 135, 20}, names[i], Qt::black, 11, true,
             Qt::AlignLeft | Qt::AlignVCenter);
    }
    m.draw(p, "brontelapp", {915, 63});
}

void drawAdAndFooter(QPainter& p) {
    p.setPen(QPen(QColor(255, 0, 160), 1, Qt::DashLine));
    p.setBrush(QColor(255, 0, 160, 40));
    // With its pen the outline covers 288 to 756 by 95 to 155, which is the full 468 x 60.
    p.drawRect(QRectF(288.5, 95.5, 467, 59));
    text(p, {288, 95, 468, 60}, "ad banner (468 x 60)", QColor(150, 0, 90), 12, true);
    text(p, {240, 725, 600, 21},
         "Weather forecast from tovo stand-in, delivered by the tovo stand-in service (made-up "
         "forecasts)",
         kLightGrey, 11, true);
}

void drawGrid(Mock& m, QPainter& p) {
    p.save();
    p.translate(254, 121);
    m.draw(p, "grid", {0, 0});
    text(p, {40, 40, 720, 20}, "Bergen, Vestland, Norway", kDarkGrey, 14, true);
    p.translate(38, 65);
    // Cuts the sixth column, which spans 670 to 800, at 723. The clip lasts until the final
    // restore.
    p.setClipRect(QRectF(0, -2, 723, 512));
    const QStringList days{"Today", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};
    const QStringList periods{"Night", "Morning", "Day", "Evening"};
    const QStringList spans{"00-06", "06-12", "12-18", "18-24"};
    // Symbols and descriptions run in parallel, 24 each. Six days of four periods also make 24, so
    // each symbol appears exactly once.
    const QStringList symbols{"1",  "2",  "3",  "4",  "5",  "6",  "9",  "10",
                              "11", "12", "13", "14", "15", "22", "41", "45",
                              "46", "49", "50", "24", "8",  "7",  "48", "30"};
    const QStringList descriptions{"Clear sky",
                                   "Fair",
                                   "Partly cloudy",
                                   "Cloudy",
                                   "Rain showers",
                                   "Rain showers and thunder",
                                   "Rain",
                                   "Heavy rain",
                                   "Heavy rain and thunder",
                                   "Sleet",
                                   "Snow",
                                   "Snow and thunder",
                                   "Fog",
                                   "Rain and thunder",
                                   "Heavy rain showers",
                                   "Heavy snow showers",
                                   "Light rain",
                                   "Light snow",
                                   "Heavy snow",
                                   "Light rain showers and thunder",
                                   "Snow showers",
                                   "Sleet showers",
                                   "Heavy sleet",
                                   "Light rain and thunder"};
    const double stride = 134;
    for (int c = 0; c < days.size(); ++c) {
        text(p, {c * stride, -2, 130, 25}, days[c], Qt::white, 10, true);
        for (int r = 0; r < 4; ++r) {
            const int k = (c * 4 + r) % symbols.size();
            p.save();
            p.translate(c * stride, 26 + 120 * r);
            p.drawImage(QRectF(0, 0, 130, 116), m.image("tile"));
            text(p, {6, 0, 47, 17}, periods[r], kDarkGrey, 10, true,
                 Qt::AlignLeft | Qt::AlignVCenter);
            text(p, {48, 1, 76, 16}, spans[r], Qt::black, 10, false,
                 Qt::AlignRight | Qt::AlignVCenter, "Arial");
            m.drawFit(p, symbols[k], {2.5, 18.45, 43, 34});
            // Spreads temperatures over -8 to 21 so that both colours occur: k = 4 gives 20, k = 5
            // gives -3. Zero counts as warm.
            const int t = (k * 7) % 30 - 8;
            text(p, {43.85, 20, 44.5, 27}, QString::number(t) + "°", t < 0 ? kCold : kWarm, 19,
                 true);
            // Walks through all of pil1 to pil13, which must therefore exist: k = 0, 1, 2, 3 pick
            // 1, 6, 11, 3. The angle is unrelated to the wind in the fixed text below.
            m.drawTurned(p, QStringLiteral("pil%1").arg(1 + (k * 5) % 13), {87.5, 18.45, 43, 34},
                         (k * 47) % 360 + 135);
            text(p, {3, 45, 124, 68}, descriptions[k] + ". Wind 6 m/s from south-west, 0.4 mm.",
                 Qt::black, 10, false, Qt::AlignLeft | Qt::AlignTop, "Arial");
            p.restore();
        }
    }
    p.restore();
    // The translation is undone by now, so the grid's offset 254, 121 is added by hand; it has to
    // change along with the translate above.
    m.draw(p, "graphButton2", {254 + 722, 121 + 560});
    m.draw(p, "fav", {254 + 45, 121 + 572});
}

void drawMeteogram(Mock& m, QPainter& p) {
    p.save();
    p.translate(254, 121);
    m.drawCentred(p, "grid", {402, 319});
    m.drawCentred(p, "sunsetsunriseback", {401, 124}, 0.8);
    text(p, {70, 45, 650, 30}, "Meteogram, sunrise & sunset", Qt::white, 16, true);
    text(p, {69, 74, 150, 60}, "Sunrise / Sunset", Qt::white, 16, true,
         Qt::AlignLeft | Qt::AlignVCenter);
    text(p, {93, 114, 100, 20}, "05:12 / 22:31", Qt::white, 12, true,
         Qt::AlignLeft | Qt::AlignVCenter);
    // A stand-in meteogram: temperature curve and precipitation bars.
    p.setRenderHint(QPainter::Antialiasing);
    // The height of 300 matches the six lines below, which are 60 apart.
    const QRectF chart(60, 230, 680, 300);
    p.setPen(QPen(QColor(0xcc, 0xd6, 0xe2), 1));
    for (int i = 0; i <= 5; ++i)
        p.drawLine(QPointF(chart.left(), chart.top() + i * 60),
                   QPointF(chart.right(), chart.top() + i * 60));
    QPainterPath curve;
    for (int i = 0; i <= 48; ++i) {
        const QPointF pt(chart.left() + i * chart.width() / 48,
                         chart.center().y() - 80 * std::sin(i / 7.0));
        // The first point must be a moveTo, or the curve would start with a line from the origin.
        i ? curve.lineTo(pt) : curve.moveTo(pt);
    }
    p.setPen(QPen(kWarm, 2.5));
    // drawPath also fills with the current brush. None is set yet, because drawHeader and
    // drawAdAndFooter, which set one, run later; drawing them first would fill the curve.
    p.drawPath(curve);
    p.restore();
    m.draw(p, "graphButton2", {254 + 722, 121 + 560});
}

}  // namespace

// "start" returns early with its own picture and "meteogram" replaces the grid. Any other value,
// even an unknown one, shows the grid, and "added" puts one more image on top of it. A missing
// image makes the whole call throw.
QImage mockScreen(const QString& dir, const QString& view, int scale) {
    Mock m(dir, scale);
    QImage screen(QSize(1024, 768) * scale, QImage::Format_ARGB32_Premultiplied);
    // Lets the painter work in 1024 x 768 units at either scale.
    screen.setDevicePixelRatio(scale);
    screen.fill(Qt::black);
    QPainter p(&screen);
    p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform |
                     QPainter::TextAntialiasing);
    m.draw(p, "back", {0, 0});
    if (view == QLatin1String("start")) {
        m.drawCentred(p, "brontelApp2", {512, 370});
        drawFavourite(m, p);
        drawPressure(m, p);
        drawRecents(m, p);
        drawHeader(m, p);
        drawAdAndFooter(p);
        m.drawCentred(p, "blank", {654, 440});
        p.setPen(QPen(Qt::white, 4, Qt::SolidLine, Qt::RoundCap));
        // Angles are in sixteenths of a degree, counterclockwise from three o'clock: the arc runs
        // from the top through left and bottom to the right, leaving the upper right quarter open.
        p.drawArc(QRectF(654 - 18.5, 440 - 18.5, 37, 37), 90 * 16, 270 * 16);
        return screen;
    }
    m.drawCentred(p, "brontelApp2", {512, 370});
    drawFavourite(m, p);
    drawPressure(m, p);
    if (view == QLatin1String("meteogram"))
        drawMeteogram(m, p);
    else
        drawGrid(m, p);
    drawRecents(m, p);
    drawHeader(m, p);
    drawAdAndFooter(p);
    if (view == QLatin1String("added")) m.drawCentred(p, "addedFav", {512, 384});
    return screen;
}

}  // namespace tovo::art
