/*
 * Paints a place's coming forecast as a PNG of fixed size. The layout step settles every axis,
 * column and label position first; the drawing helpers then turn those positions into painter
 * calls, one layer over another, so their order decides what covers what. Symbols and wind arrows
 * come from art loaded beforehand, and a picture that could not be read is left out of the
 * drawing. Text drawing with Qt needs a running QGuiApplication.
 */
#include "standin/Meteogram.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QImage>
#include <QLinearGradient>
#include <QMap>
#include <QPainter>
#include <QPainterPath>

#include "standin/MeteogramLayout.h"

namespace standin {

// Held through a shared pointer, so copies of the art can share one set of decoded pictures. A key
// is present only if its file was read, which is why drawing looks keys up instead of assuming
// them.
struct MeteogramArt::Images {
    QMap<int, QImage> symbols;
    QMap<int, QImage> arrows;  // by Beaufort force, 0 to 12
};

namespace {

// The colours of the application's art: the grid panel, its day band, the tiles' warm and
// cold temperatures and the lighter wind arrows' blue.
const QColor kPanelTop(0xf6, 0xf9, 0xfc);
const QColor kPanelBottom(0xe4, 0xec, 0xf5);
const QColor kBandTop(0x3a, 0x78, 0xbd);
const QColor kBandBottom(0x24, 0x52, 0x8f);
const QColor kGridLine(0xd3, 0xdd, 0xe9);
const QColor kMidnight(0x9f, 0xb0, 0xc4);
const QColor kText(0x55, 0x55, 0x55);
const QColor kWarm(0xd0, 0x21, 0x21);
const QColor kCold(0x1f, 0x5f, 0xc8);
const QColor kRain(0x44, 0x9f, 0xdf);
// The same blue as kRain at an alpha of 0x55, a third of full, so that grid lines show through the
// range bars.
const QColor kRainRange(0x44, 0x9f, 0xdf, 0x55);

QRectF rect(const Box& b) {
    return {b.left, b.top, b.width, b.height};
}

// Sizes are in pixels rather than points, so the text keeps its proportion to the fixed layout
// whatever the device's resolution.
QFont font(int pixels, bool bold) {
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}

// Leaves its font and pen set on the painter, so a caller that draws lines after it must set the
// pen again.
void text(QPainter& p, const QRectF& r, const std::string& s, const QColor& color, int pixels,
          bool bold, Qt::Alignment align) {
    p.setFont(font(pixels, bold));
    p.setPen(color);
    p.drawText(r, align, QString::fromStdString(s));
}

void drawBackground(QPainter& p, const MeteogramLayout& layout, const std::string& place) {
    QLinearGradient panel(0, 0, 0, MeteogramLayout::kHeight);
    panel.setColorAt(0, kPanelTop);
    panel.setColorAt(1, kPanelBottom);
    p.fillRect(QRectF(0, 0, MeteogramLayout::kWidth, MeteogramLayout::kHeight), panel);

    const QRectF band = rect(layout.title);
    QLinearGradient blue(0, band.top(), 0, band.bottom());
    blue.setColorAt(0, kBandTop);
    blue.setColorAt(1, kBandBottom);
    p.fillRect(band, blue);
    const QRectF inner = band.adjusted(10, 0, -10, 0);
    text(p, inner, place, Qt::white, 12, true, Qt::AlignLeft | Qt::AlignVCenter);
    text(p, inner, "Made-up forecast from the tovo stand-in service, not a real one", Qt::white, 11,
         false, Qt::AlignRight | Qt::AlignVCenter);
}

void drawAxes(QPainter& p, const MeteogramLayout& layout) {
    const QRectF plot = rect(layout.plot);
    for (const AxisMark& mark : layout.temperatureMarks) {
        p.setPen(QPen(kGridLine, 1));
        p.drawLine(QPointF(plot.left(), mark.position), QPointF(plot.right(), mark.position));
        // The label's box is 14 pixels tall and centred on the grid line; right alignment ends the
        // text 5 pixels short of the plot.
        text(p, QRectF(0, mark.position - 7, plot.left() - 5, 14), mark.text, kText, 10, false,
             Qt::AlignRight | Qt::AlignVCenter);
    }
    for (const AxisMark& mark : layout.precipitationMarks) {
        text(p, QRectF(plot.right() + 4, mark.position - 7, 40, 14), mark.text, kRain, 9, false,
             Qt::AlignLeft | Qt::AlignVCenter);
    }
    for (const AxisMark& hour : layout.hours) {
        // Set anew for each mark, since the label of the one before left the pen in the text
        // colour.
        p.setPen(QPen(kGridLine, 1));
        p.drawLine(QPointF(hour.position, plot.top()), QPointF(hour.position, plot.bottom()));
        text(p, QRectF(hour.position - 15, layout.hourAxisY, 30, 14), hour.text, kText, 9, false,
             Qt::AlignCenter);
    }
    // Drawn after the hour lines, because a midnight falls on an hour mark and its darker line has
    // to cover the paler one. It also runs on down through the row of day names.
    p.setPen(QPen(kMidnight, 1.5));
    for (const double x : layout.midnights)
        p.drawLine(QPointF(x, layout.plot.top), QPointF(x, layout.dayAxisY + 18));
    // A day of which only a period or two is shown gets a shorter name, or none.
    const QFontMetricsF metrics(font(11, true));
    for (const DaySpan& day : layout.days) {
        // Leaves 4 pixels so that neighbouring names do not touch. The widths are measured in the
        // same 11 pixel bold font that draws them; changing one without the other would spoil the
        // fit test.
        const double room = day.right - day.left - 4;
        for (const std::string& name : {day.text, day.shortText}) {
            if (metrics.horizontalAdvance(QString::fromStdString(name)) > room) continue;
            text(p, QRectF(day.left, layout.dayAxisY, day.right - day.left, 18), name, kText, 11,
                 true, Qt::AlignCenter);
            break;
        }
    }
    // The freezing point, where the curve changes colour.
    if (layout.coldest < 0 && layout.warmest > 0) {
        const double y = layout.yOfTemperature(0);
        p.setPen(QPen(kCold, 1, Qt::DashLine));
        p.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
    }
}

// For each column a pale bar up to the largest expected amount goes down first and the solid bar
// for the expected amount goes over it; in the other order the pale one would tint the solid one.
// An amount of zero draws no bar.
void drawPrecipitation(QPainter& p, const MeteogramLayout& layout) {
    for (const MeteogramColumn& c : layout.columns) {
        // Bars take 56 percent of the column and are centred in it, under the symbol and the
        // temperature dot.
        const double width = c.span.width * 0.56;
        const double left = c.span.middleX() - width / 2;
        const double bottom = layout.plot.bottom();
        if (c.weather.maxPrecipitation > 0)
            p.fillRect(QRectF(left, c.maxPrecipitationY, width, bottom - c.maxPrecipitationY),
                       kRainRange);
        if (c.weather.precipitation > 0)
            p.fillRect(QRectF(left, c.precipitationY, width, bottom - c.precipitationY), kRain);
    }
}

// Red above the freezing point and blue at and below it, as the grid's tiles colour them.
void drawTemperature(QPainter& p, const MeteogramLayout& layout) {
    // Taking front() of an empty vector is undefined, so no columns means no curve.
    if (layout.columns.empty()) return;
    QPainterPath curve;
    curve.moveTo(layout.columns.front().span.middleX(), layout.columns.front().temperatureY);
    for (std::size_t i = 1; i < layout.columns.size(); ++i)
        curve.lineTo(layout.columns[i].span.middleX(), layout.columns[i].temperatureY);
    // The whole curve is drawn twice, clipped once to the area above the freezing point and once
    // to that below it. A segment from 3 to -2 degrees thus changes colour exactly where it
    // crosses zero, with no need to split it.
    const double zero = layout.yOfTemperature(0);
    // Four extra pixels above and below keep the clip from shaving the 2.5 pixel line at the
    // plot's edges.
    const QRectF plot = rect(layout.plot).adjusted(0, -4, 0, 4);
    struct Side {
        QRectF area;
        QColor color;
    };
    const Side sides[] = {{QRectF(plot.left(), plot.top(), plot.width(), zero - plot.top()), kWarm},
                          {QRectF(plot.left(), zero, plot.width(), plot.bottom() - zero), kCold}};
    for (const Side& side : sides) {
        // With every value on one side of zero, the freezing point can lie outside the plot. On an
        // axis from 5 to 15 it falls below the bottom, which makes the cold area's height
        // negative, so that side is skipped.
        if (side.area.height() <= 0) continue;
        p.save();
        p.setClipRect(side.area);
        p.setPen(QPen(side.color, 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(curve);
        // Drops the clip, which would otherwise cut off dots drawn after the loop.
        p.restore();
    }
    p.setPen(Qt::NoPen);
    for (const MeteogramColumn& c : layout.columns) {
        // Exactly 0 degrees counts as cold, as in the clipped curve's blue half.
        p.setBrush(c.weather.temperature > 0 ? kWarm : kCold);
        p.drawEllipse(QPointF(c.span.middleX(), c.temperatureY), 3.2, 3.2);
    }
}

// Places each column's symbol, turned arrow and wind speed. Every column's weather must point to a
// symbol, since its number is read without a null test; art missing for that number is simply not
// drawn, and the speed is written either way.
void drawSymbolsAndWind(QPainter& p, const MeteogramLayout& layout,
                        const MeteogramArt::Images& art) {
    for (const MeteogramColumn& c : layout.columns) {
        if (const auto symbol = art.symbols.find(c.weather.symbol->number);
            symbol != art.symbols.end()) {
            p.drawImage(rect(c.symbol), *symbol);
        }
        if (const auto arrow = art.arrows.find(c.windForce); arrow != art.arrows.end()) {
            p.save();
            // Moving the origin to the arrow's centre before rotating makes the picture turn about
            // its own middle; rotating first would swing it away from its column. The save and
            // restore keep this from adding up over the columns.
            p.translate(c.windArrow.middleX(), c.windArrow.middleY());
            p.rotate(c.windArrowDegrees);
            p.drawImage(QRectF(-c.windArrow.width / 2, -c.windArrow.height / 2, c.windArrow.width,
                               c.windArrow.height),
                        *arrow);
            p.restore();
        }
        char speed[16];
        std::snprintf(speed, sizeof speed, "%.0f", c.weather.windSpeed);
        text(p, QRectF(c.span.right() - 14, c.windArrow.bottom() - 11, 13, 11), speed, kText, 8,
             false, Qt::AlignRight | Qt::AlignVCenter);
    }
}

}  // namespace

// Starts with an empty set of pictures instead of a null pointer, so art that was never loaded
// still gives a meteogram, just without symbols and arrows.
MeteogramArt::MeteogramArt() : images_(std::make_shared<Images>()) {}

MeteogramArt MeteogramArt::load(const std::filesystem::path& folder, const SymbolTable& symbols) {
    auto images = std::make_shared<Images>();
    const auto read = [&folder](const std::string& name) {
        QImage image;
        image.load(QString::fromStdString((folder / name).string()), "PNG");
        // A failed load leaves a null image, and converting that gives a null image again, so the
        // callers' isNull test still catches it. The format matches the canvas, which spares a
        // conversion at each drawing.
        return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    };
    for (const Symbol& symbol : symbols.symbols()) {
        if (QImage image = read(std::to_string(symbol.number) + ".png"); !image.isNull())
            images->symbols.insert(symbol.number, image);
    }
    // File numbers run one ahead of the force: pil1.png is force 0 and pil13.png is force 12.
    for (int force = 0; force <= 12; ++force) {
        if (QImage image = read("pil" + std::to_string(force + 1) + ".png"); !image.isNull())
            images->arrows.insert(force, image);
    }
    MeteogramArt art;
    art.images_ = std::move(images);
    return art;
}

// Lays out, paints and encodes in memory, touching no file.
std::string meteogramPng(const PlaceRequest& place, const PlaceForecast& forecast,
                         const MeteogramArt& art) {
    const MeteogramLayout layout = layoutMeteogram(forecast.coming());
    QImage image(static_cast<int>(MeteogramLayout::kWidth),
                 static_cast<int>(MeteogramLayout::kHeight), QImage::Format_ARGB32_Premultiplied);
    {
        // The block ends the painter before the image is saved, so that painting is finished and
        // nothing still holds the image.
        QPainter p(&image);
        p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                         QPainter::SmoothPixmapTransform);
        // Must come first: a new QImage has undefined pixels, and the panel's fill covers them
        // all.
        drawBackground(p, layout, place.placeName());
        drawAxes(p, layout);
        drawPrecipitation(p, layout);
        drawTemperature(p, layout);
        drawSymbolsAndWind(p, layout, art.images());
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    // The explicit length matters, as PNG data contains zero bytes that would cut short a string
    // built from the pointer alone.
    return {bytes.constData(), static_cast<std::size_t>(bytes.size())};
}

}  // namespace standin
