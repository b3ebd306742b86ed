// Helpers for drawing tests: images made in memory, a tree drawn at a moment, and pixel
// and ink-extent checks on the result.
#pragma once

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QRect>

#include <cstdlib>
#include <string>

#include "platform/Image.h"
#include "platform/RunLoop.h"
#include "platform/View.h"
#include "platform/qt/Renderer.h"

namespace tovo::test {

// The picture's PNG file bytes.
inline std::string pngBytes(const QImage& img) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    img.save(&buffer, "PNG");
    return bytes.toStdString();
}

// The picture as a platform Image, through PNG bytes as an image resource would come.
inline platform::ImagePtr imageFrom(const QImage& img) {
    return platform::Image::imageWithData(pngBytes(img));
}

// A PNG of `w` × `h` pixels, its left half `left` and its right half `right`, as an Image.
inline platform::ImagePtr twoToneImage(int w, int h, QColor left, QColor right) {
    QImage img(w, h, QImage::Format_ARGB32);
    img.fill(right);
    QPainter(&img).fillRect(0, 0, w / 2, h, left);
    return imageFrom(img);
}

inline QImage draw(const platform::View& root, double scale = 1.0) {
    return platform::renderToImage(root, platform::RunLoop::main().now(), scale, Qt::black);
}

// Whether the pixel is within `tolerance` of the colour in each channel.
inline bool near(QColor actual, QColor expected, int tolerance = 6) {
    return std::abs(actual.red() - expected.red()) <= tolerance &&
           std::abs(actual.green() - expected.green()) <= tolerance &&
           std::abs(actual.blue() - expected.blue()) <= tolerance;
}

// The smallest rectangle holding every pixel inside `area` that differs from `background`.
inline QRect inkBounds(const QImage& img, QRect area, QColor background) {
    QRect ink;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (!near(img.pixelColor(x, y), background, 40)) ink |= QRect(x, y, 1, 1);
        }
    }
    return ink;
}

}  // namespace tovo::test
