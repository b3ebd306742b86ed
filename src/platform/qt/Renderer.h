// Platform-private: draws a view tree as it looks at one moment on the run loop's clock
// into a Qt painter or image, flips and fades included.
#pragma once

#include <QImage>
#include <QPainter>

#include "platform/View.h"

namespace platform {

// Draws `root` and everything in it; the root's own coordinates are the painter's.
void renderTree(const View& root, QPainter& painter, double now);

// The root drawn into a new image of its size times `scale`, over `background`.
QImage renderToImage(const View& root, double now, double scale,
                     const QColor& background = Qt::transparent);

// Whether anything visible in the tree still changes after `now`.
bool treeIsAnimating(const View& root, double now);

// Lets flips cache the look of a view before it changes, at `scale` pixels per point (the
// screen's; 0 keeps the scale set before, at first 1). Safe to call more than once.
void installRenderer(double scale = 0);

}  // namespace platform
