// Rasterising of SVG text to PNG, and the sheets made of rendered images.
#pragma once

#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>

namespace tovo::art {

// Renders `svg` into an image of size * scale pixels. Throws std::runtime_error when
// the SVG does not parse or Qt's SVG module warns about it.
QImage renderSvg(const QString& svg, QSize size, int scale, const QString& where);

// Writes PREFIX.png (1x) and PREFIX@2x.png (2x).
void renderPair(const QString& svg, QSize size, const QString& prefix);

void savePng(const QImage& image, const QString& path);
QImage loadPng(const QString& path);

// Every NAME.png of `dir` at 1x on a neutral background, its name under it.
QImage contactSheet(const QString& dir, const QStringList& names, int width);

// The 1024 x 768 screen put together from the rendered images, with stand-in texts at
// the places the application draws its own. `view` is "main", "meteogram" or "start".
// scale 2 uses the @2x images.
QImage mockScreen(const QString& dir, const QString& view, int scale);

}  // namespace tovo::art
