/*
 * Turns one forecast period into the texts, colour and child views of a tile. fill does the
 * assembly: it places each label and image at a fixed spot in the tile, takes its strings from the
 * small text functions and leaves the wind arrow to WindArrowTable. Those functions keep no state
 * and depend only on their argument, so other views can call them for the same wording.
 * Temperature and precipitation are parsed only to choose a colour or a form; what is shown is the
 * forecast's own text.
 */
#include "screen/GridTile.h"

#include "platform/Label.h"
#include "platform/Log.h"
#include "platform/TextView.h"
#include "screen/WindArrowTable.h"

using platform::Color;
using platform::Font;
using platform::format;
using platform::RectMake;
using platform::Text;

namespace GridTile {

namespace {
// A field the document left out shows as nothing rather than as "(null)".
std::string orEmpty(const Text& t) {
    return t.value_or("");
}
}  // namespace

Text periodName(const Text& period) {
    static const char* const kNames[4] = {"Morning", "Midday", "Evening", "Night"};
    const int p = platform::intValue(period);
    if (p < 0 || p > 3) return std::nullopt;
    return kNames[p];
}

std::string timeSpan(const WeatherTile& w) {
    const Text from = platform::hoursAndMinutes(w.fromTime);
    const Text to = platform::hoursAndMinutes(w.toTime);
    if (!from || !to) return "";
    return format("%@ - %@", {from, to});
}

std::string precipitationAmount(const WeatherTile& w) {
    if (platform::floatValue(w.precipMax) > 0.0f) {
        return format("%@ - %@ mm", {orEmpty(w.precipMin), orEmpty(w.precipMax)});
    }
    return format("%@ mm", {orEmpty(w.precipitation)});
}

std::string precipitationText(const WeatherTile& w) {
    return precipitationAmount(w) + " precipitation";
}

std::string temperatureText(const WeatherTile& w) {
    return w.temperature ? format("%@˚", {w.temperature}) : std::string();
}

Color temperatureColor(const Text& temperature) {
    // intValue drops the decimals, so "0.7" counts as 0 and is blue, while "1.2" is red.
    return platform::intValue(temperature) > 0 ? Color::redColor() : Color::blueColor();
}

std::string descriptionText(const WeatherTile& w) {
    return format("%@. %@, %@ m/s from %@. %@",
                  {orEmpty(w.symbolName), orEmpty(w.windSpeedName), orEmpty(w.windSpeed),
                   orEmpty(w.windDirectionName), precipitationText(w)});
}

// Adds children and clears none, so a tile is filled once; populateGrid makes a new image view for
// each period.
void fill(platform::ImageView& tile, const WeatherTile& w) {
    auto period = platform::Label::make(RectMake(6, 0, 47, 17));
    period->setBackgroundColor(Color::clearColor());
    period->setFont(Font::boldSystemFontOfSize(10));
    period->setTextColor(Color::darkGrayColor());
    period->setText(periodName(w.period).value_or(""));
    tile.addSubview(period);

    // Starts at 48 while the period label runs to 53; right alignment keeps the two texts at
    // opposite ends.
    auto span = platform::Label::make(RectMake(48, 1, 76, 16));
    span->setBackgroundColor(Color::clearColor());
    span->setFont(Font::fontWithName("Arial", 10));
    span->setTextAlignment(platform::TextAlignment::Right);
    span->setText(timeSpan(w));
    tile.addSubview(span);

    // Made here but added last, so that it is drawn over its neighbours: it spans 43.85 to 88.35,
    // while the symbol ends at 45.5 and the arrow starts at 87.5.
    auto temperature = platform::Label::make(RectMake(43.85, 20, 44.5, 27));
    temperature->setBackgroundColor(Color::clearColor());
    temperature->setFont(Font::boldSystemFontOfSize(19));
    temperature->setTextAlignment(platform::TextAlignment::Center);
    temperature->setText(temperatureText(w));

    auto description = std::make_shared<platform::TextView>(RectMake(3, 45, 124, 68));
    description->setEditable(false);
    // With no scrolling of its own, the text does not compete for the drags that move the grid.
    description->setScrollEnabled(false);
    description->setBackgroundColor(Color::clearColor());
    description->setFont(Font::fontWithName("Arial", 10));
    description->setText(descriptionText(w));
    tile.addSubview(description);

    auto arrow = platform::ImageView::make(RectMake(87.5, 18.45, 43, 34));
    arrow->setContentMode(platform::ContentMode::Center);
    platform::NSLog("WINDDIRECTION: %@", {w.windDirection});
    WindArrowTable::showWind(*arrow, w.windSpeed, w.windDirection);
    tile.addSubview(arrow);

    auto symbol = platform::ImageView::make(RectMake(2.5, 18.45, 43, 34));
    symbol->setBackgroundColor(Color::clearColor());
    symbol->setContentMode(platform::ContentMode::ScaleAspectFit);
    // A value of "3" loads "3.png"; without a value the image view stays empty.
    if (w.weatherImage)
        symbol->setImage(platform::Image::imageNamed(format("%@.png", {w.weatherImage})));
    tile.addSubview(symbol);

    temperature->setTextColor(temperatureColor(w.temperature));
    tile.addSubview(temperature);
}

}  // namespace GridTile
