/*
 * Paints a view tree by recursion for one moment `now`. renderView places a view from its
 * presentation at that moment, and renderContent draws it and calls renderView for its subviews.
 * On the way a view in mid-flip is drawn on a turned card, and a translucent view with subviews
 * goes through an offscreen layer. The snapshots cached for flips take the same path, at the
 * file-wide snapshotScale.
 */
#include "platform/qt/Renderer.h"

#include <algorithm>
#include <cmath>

#include "platform/DrawContext.h"
#include "platform/qt/ImageData.h"
#include "platform/qt/QtConversions.h"
#include "platform/qt/TurnedCard.h"

namespace platform {

namespace {

constexpr double kInvisible = 0.004;  // below one step of eight-bit alpha

// Declared ahead because renderContent and renderView call each other.
void renderView(const View& view, QPainter& painter, double now);

// The view's background, its own drawing and its subviews, in its bounds' coordinates.
void renderContent(const View& view, const Presentation& p, QPainter& painter, double now) {
    const Rect bounds{p.boundsOrigin, p.size};
    DrawContext ctx(painter, now, bounds);
    if (const auto& bg = view.backgroundColor()) ctx.fillRect(bounds, *bg);
    // Set after the background and before the view's own drawing and its subviews. Nothing is
    // restored here: the callers' save and restore, or the end of the layer's painter, undo it.
    if (view.clipsToBounds()) ctx.clipToRect(bounds);
    view.draw(ctx);
    for (const ViewPtr& child : view.subviews()) renderView(*child, painter, now);
    view.drawOverSubviews(ctx);
}

// Draws the content into an offscreen layer and composites it once, so that overlapping
// subviews of a half-transparent view fade as one picture, not one by one.
void renderFaded(const View& view, const Presentation& p, QPainter& painter, double now) {
    const QTransform device = painter.deviceTransform();
    const QRectF onDevice = device.mapRect(toQt(Rect{p.boundsOrigin, p.size}));
    const double dpr = painter.device()->devicePixelRatioF();
    const QRectF deviceArea(0, 0, painter.device()->width() * dpr,
                            painter.device()->height() * dpr);
    // Cut to the device first, so a huge view needs no larger layer than the screen. Rounding goes
    // outwards to keep partly covered pixels: 10.4 to 20.2 becomes 10 to 21.
    const QRect area = onDevice.intersected(deviceArea).toAlignedRect();
    if (area.isEmpty()) return;
    QImage layer(area.size(), QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    {
        QPainter lp(&layer);
        lp.setRenderHints(painter.renderHints());
        // Moves the device point (area.x, area.y) to the layer's corner, so the content lands on
        // the same pixels as if drawn directly.
        lp.setTransform(device * QTransform::fromTranslate(-area.x(), -area.y()));
        // Not renderBody, which would see the same alpha and come back here without end.
        renderContent(view, p, lp, now);
    }
    // Set only after the painting, which worked in raw pixels. At a ratio of 2, a layer 200 pixels
    // wide is then drawn 100 units wide, which is why the position is divided too.
    layer.setDevicePixelRatio(dpr);
    painter.save();
    painter.resetTransform();
    painter.setOpacity(painter.opacity() * p.alpha);
    painter.drawImage(QPointF(area.x() / dpr, area.y() / dpr), layer);
    painter.restore();
}

// Changes the painter's opacity without restoring it, so callers save and restore around it.
// Opacities multiply down the tree: 0.5 inside 0.5 gives 0.25.
void renderBody(const View& view, const Presentation& p, QPainter& painter, double now) {
    if (p.alpha < 0.999 && !view.subviews().empty()) {
        renderFaded(view, p, painter, now);
        return;
    }
    painter.setOpacity(painter.opacity() * p.alpha);
    renderContent(view, p, painter, now);
}

// Draws the view mid-flip, with the painter at the view's centre: one of the two cached looks
// (or, uncached, the content as it is now) on a card turned by the pose's angle.
void renderFlip(const View& view, const FlipPose& pose, const Presentation& p, QPainter& painter,
                double now) {
    if (std::abs(std::cos(pose.angle)) < 1e-3) return;  // edge on: nothing to see
    const TransitionState& t = view.transition();
    // Twice the longer side, and at least 2, keeps the perspective divisor well above zero. A 300
    // by 200 card gets 600, so its edges divide by 0.75 to 1.25 at most.
    const CardTurn turn{pose.angle, 2 * std::max({p.size.width, p.size.height, 1.0})};
    if (const ImagePtr& look = pose.showsOldLook ? t.before : t.after) {
        painter.setOpacity(painter.opacity() * p.alpha);
        drawTurnedCard(painter, look->data().pixels, QSizeF(p.size.width, p.size.height), turn);
        return;
    }
    // The later translate applies to points first: the content is centred on the origin, then
    // turned about it.
    painter.setTransform(cardTurnTransform(turn), true);
    painter.translate(-p.size.width / 2 - p.boundsOrigin.x, -p.size.height / 2 - p.boundsOrigin.y);
    renderBody(view, p, painter, now);
}

void renderView(const View& view, QPainter& painter, double now) {
    if (view.isHidden()) return;
    const Presentation p = view.presentation(now);
    if (p.alpha < kInvisible) return;
    painter.save();
    // The position is the view's centre, so its transform turns and scales it about its middle.
    painter.translate(p.center.x, p.center.y);
    if (!p.transform.isIdentity()) painter.setTransform(toQt(p.transform), true);
    if (const FlipPose pose = flipPose(view.transition(), now); pose.running) {
        renderFlip(view, pose, p, painter, now);
    } else {
        painter.translate(-p.size.width / 2 - p.boundsOrigin.x,
                          -p.size.height / 2 - p.boundsOrigin.y);
        renderBody(view, p, painter, now);
    }
    painter.restore();
}

void prepare(QPainter& painter) {
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
}

double snapshotScale = 1.0;

// The look of a view on its own, in its bounds, at a moment.
ImagePtr snapshot(const View& view, double now) {
    const Presentation p = view.presentation(now);
    // Rounded up so a fractional edge is not lost, and at least 1 because a painter cannot work on
    // an empty image.
    const QSize pixels(std::max(1, static_cast<int>(std::ceil(p.size.width * snapshotScale))),
                       std::max(1, static_cast<int>(std::ceil(p.size.height * snapshotScale))));
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        prepare(painter);
        painter.scale(snapshotScale, snapshotScale);
        painter.translate(-p.boundsOrigin.x, -p.boundsOrigin.y);
        // Alpha is forced to 1 because renderFlip applies the view's alpha when it draws the look;
        // otherwise 0.5 would show as 0.25.
        renderBody(view, Presentation{p.center, p.size, p.boundsOrigin, p.transform, 1.0}, painter,
                   now);
    }
    auto data = std::make_shared<Image::Data>();
    data->pixels = std::move(image);
    data->scale = snapshotScale;
    return std::make_shared<Image>(data);
}

}  // namespace

void renderTree(const View& root, QPainter& painter, double now) {
    if (root.isHidden()) return;
    const Presentation p = root.presentation(now);
    if (p.alpha < kInvisible) return;
    painter.save();
    prepare(painter);
    // The root's centre, transform and bounds origin are replaced by defaults, so its top left
    // corner falls on the painter's origin.
    renderBody(root, Presentation{{}, p.size, {}, {}, p.alpha}, painter, now);
    painter.restore();
}

QImage renderToImage(const View& root, double now, double scale, const QColor& background) {
    const Size size = root.bounds().size;
    const QSize pixels(std::max(1, static_cast<int>(std::lround(size.width * scale))),
                       std::max(1, static_cast<int>(std::lround(size.height * scale))));
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(background);
    QPainter painter(&image);
    painter.scale(scale, scale);
    renderTree(root, painter, now);
    return image;
}

bool treeIsAnimating(const View& root, double now) {
    // A hidden view is not drawn, so animations in it or below it do not count.
    if (root.isHidden()) return false;
    if (root.isAnimating(now)) return true;
    return std::any_of(root.subviews().begin(), root.subviews().end(),
                       [now](const ViewPtr& v) { return treeIsAnimating(*v, now); });
}

void installRenderer(double scale) {
    // Affects later snapshots only; a look already cached is stretched to the card's size when
    // drawn.
    if (scale > 0) snapshotScale = scale;
    setSnapshotFunction(snapshot);
}

}  // namespace platform
