// Answers of a banner ad network for tests: an ad in the form the banner client reads, and
// a banner image of one colour.
#pragma once

#include <QColor>
#include <QImage>

#include <string>
#include <string_view>

#include "support/RenderSupport.h"

namespace tovo::test {

// An ad that opens `click` when clicked and shows `image` (its file bytes).
inline std::string adAnswer(std::string_view click, std::string_view image) {
    std::string body = "ad/1\nclick: ";
    body += click;
    body += "\nnetwork: scripted\n\n";
    body += image;
    return body;
}

// PNG bytes of a 468 × 60 banner, times `scale` in pixels, filled with one colour.
inline std::string bannerPng(QColor colour, int scale = 1) {
    QImage img(468 * scale, 60 * scale, QImage::Format_ARGB32);
    img.fill(colour);
    return tovo::test::pngBytes(img);
}

}  // namespace tovo::test
