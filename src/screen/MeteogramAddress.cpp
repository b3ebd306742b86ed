/*
 * Splits the forecast address at its document name and rebuilds it around the image's name.
 */
#include "screen/MeteogramAddress.h"

#include "platform/Unicode.h"

platform::Text MeteogramAddress(const platform::Text& forecastAddress) {
    if (!forecastAddress) return std::nullopt;
    const auto pieces = platform::componentsSeparatedByString(*forecastAddress, "forecast.xml");
    if (pieces.size() < 2) return std::nullopt;
    // Only pieces[0] is used, so anything after the document name is dropped.
    return platform::stringByAddingPercentEscapes(platform::format("%@meteogram.png", {pieces[0]}),
                                                  platform::StringEncoding::UTF8);
}
