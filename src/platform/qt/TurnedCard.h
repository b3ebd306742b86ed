// Platform-private: draws a picture on a card turned about its vertical axis, seen in
// perspective, as the flips show their cached looks.
#pragma once

#include <QImage>
#include <QPainter>
#include <QSizeF>

namespace platform {

// The turn of a card about the vertical axis through its centre: each point (x, y) of the
// flat card, relative to the centre, is seen at (x cos a, y) / (1 + x sin a / distance), so the
// edge that comes towards the viewer grows and the other shrinks.
struct CardTurn {
    double angle = 0;
    double distance = 1;
};

// Draws `image` (premultiplied ARGB) on the card of `size` points centred at the painter's
// origin, with the painter's opacity. Where the painter maps points to pixels by a scale and
// a shift alone, the card is sampled column by column (each column of a card turned about
// its vertical axis is one column of the picture, evenly stretched), which is several times
// quicker than a general perspective drawing; otherwise the painter's own drawing is used.
void drawTurnedCard(QPainter& painter, const QImage& image, QSizeF size, CardTurn turn);

// The same perspective as a transform for the painter, for content drawn live on the card.
QTransform cardTurnTransform(CardTurn turn);

}  // namespace platform
