#include "platform/qt/TurnedCard.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <thread>
#include <vector>

namespace platform {

namespace {

// Mixes two premultiplied ARGB pixels, `t` of 256 parts of the second, two channels at a time.
inline uint32_t mix(uint32_t a, uint32_t b, uint32_t t) {
    const uint32_t s = 256 - t;
    const uint32_t rb = (((a & 0xff00ffU) * s + (b & 0xff00ffU) * t) >> 8) & 0xff00ffU;
    const uint32_t ag = (((a >> 8) & 0xff00ffU) * s + ((b >> 8) & 0xff00ffU) * t) & 0xff00ff00U;
    return rb | ag;
}

// The picture between four neighbouring pixels: `ax` of 256 towards the right ones, `ay`
// towards the lower ones.
inline uint32_t bilinear(uint32_t p00, uint32_t p01, uint32_t p10, uint32_t p11, uint32_t ax,
                         uint32_t ay) {
#if defined(__SSE2__)
    // All four channels of both rows at once, in 16-bit lanes.
    const __m128i zero = _mm_setzero_si128();
    const __m128i left =
        _mm_unpacklo_epi8(_mm_unpacklo_epi32(_mm_cvtsi32_si128(static_cast<int>(p00)),
                                             _mm_cvtsi32_si128(static_cast<int>(p10))),
                          zero);
    const __m128i right =
        _mm_unpacklo_epi8(_mm_unpacklo_epi32(_mm_cvtsi32_si128(static_cast<int>(p01)),
                                             _mm_cvtsi32_si128(static_cast<int>(p11))),
                          zero);
    const __m128i wx = _mm_set1_epi16(static_cast<int16_t>(ax));
    const __m128i wl = _mm_set1_epi16(static_cast<int16_t>(256 - ax));
    // Rows: upper in the low half, lower in the high half.
    const __m128i rows =
        _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(left, wl), _mm_mullo_epi16(right, wx)), 8);
    const __m128i upper = rows;
    const __m128i lower = _mm_srli_si128(rows, 8);
    const __m128i wy = _mm_set1_epi16(static_cast<int16_t>(ay));
    const __m128i wu = _mm_set1_epi16(static_cast<int16_t>(256 - ay));
    const __m128i mixed =
        _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(upper, wu), _mm_mullo_epi16(lower, wy)), 8);
    return static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(mixed, zero)));
#else
    return mix(mix(p00, p01, ax), mix(p10, p11, ax), ay);
#endif
}

double overlap(double a0, double a1, double b0, double b1) {
    return std::max(0.0, std::min(a1, b1) - std::max(a0, b0));
}

}  // namespace

QTransform cardTurnTransform(CardTurn turn) {
    const double c = std::cos(turn.angle), s = std::sin(turn.angle);
    return {c, 0, s / turn.distance, 0, 1, 0, 0, 0, 1};
}

void drawTurnedCard(QPainter& painter, const QImage& image, QSizeF size, CardTurn turn) {
    const QTransform device = painter.deviceTransform();
    const bool scaleAndShift =
        device.type() <= QTransform::TxScale && device.m11() > 0 && device.m22() > 0 &&
        image.format() == QImage::Format_ARGB32_Premultiplied && !image.isNull();
    if (!scaleAndShift) {
        painter.save();
        painter.setTransform(cardTurnTransform(turn), true);
        painter.drawImage(
            QRectF(-size.width() / 2, -size.height() / 2, size.width(), size.height()), image);
        painter.restore();
        return;
    }
    const double sx = device.m11(), sy = device.m22(), tx = device.dx(), ty = device.dy();
    const double c = std::cos(turn.angle), s = std::sin(turn.angle);
    const double hw = size.width() / 2, hh = size.height() / 2;
    const auto depth = [&](double u) { return 1 + s * u / turn.distance; };
    const double edgeA = tx + sx * c * -hw / depth(-hw), edgeB = tx + sx * c * hw / depth(hw);
    const double left = std::min(edgeA, edgeB), right = std::max(edgeA, edgeB);
    const double tallest = hh / std::min(depth(-hw), depth(hw));

    const double dpr = painter.device()->devicePixelRatioF();
    const QRect deviceArea(0, 0, static_cast<int>(std::lround(painter.device()->width() * dpr)),
                           static_cast<int>(std::lround(painter.device()->height() * dpr)));
    const QRect area =
        QRectF(left, ty - sy * tallest, right - left, 2 * sy * tallest).toAlignedRect() &
        deviceArea;
    if (area.isEmpty()) return;

    const int pw = image.width(), ph = image.height();
    const double pxPerPoint = pw / size.width(), pyPerPoint = ph / size.height();
    const uchar* const pixels = image.constBits();
    const qsizetype pictureStride = image.bytesPerLine();
    const int64_t lastRow = static_cast<int64_t>(ph - 1) << 16;

    // Each device column shows one column of the picture (between two of its pixel columns),
    // stretched evenly: worked out once per column, then the rows are filled in order.
    struct Column {
        const uint32_t* picture = nullptr;  // the picture's first row, at the column's x0
        int next = 0;                       // 1 when x0 + 1 is in the picture, else 0
        uint32_t ax = 0;                    // weight of x0 + 1, of 256
        // Rows [inside0, inside1) lie wholly on the card; the card covers none outside
        // [edge0, edge1]; the rows between are cut by its top or bottom edge.
        int edge0 = 1, edge1 = 0, inside0 = 0, inside1 = 0;
        int64_t rowAtTop = 0, rowStep = 0;  // picture row, in 1/65536 of a row
        double top = 0, bottom = 0, coverage = 0;
    };
    const int width = area.width(), height = area.height();
    std::vector<Column> columns(static_cast<size_t>(width));
    for (int i = 0; i < width; ++i) {
        Column& col = columns[static_cast<size_t>(i)];
        const double x = area.x() + i;
        col.coverage = overlap(x, x + 1, left, right);
        if (col.coverage <= 0) continue;
        // The card point seen at the column's centre: x' = c u / depth(u), solved for u.
        const double seen = (x + 0.5 - tx) / sx;
        const double denominator = c - s * seen / turn.distance;
        if (denominator <= 0) continue;
        const double u = std::clamp(seen / denominator, -hw, hw);
        const double scale = 1 / depth(u);
        col.top = ty - sy * hh * scale - area.y();
        col.bottom = ty + sy * hh * scale - area.y();
        const double fx = std::clamp((u + hw) * pxPerPoint - 0.5, 0.0, pw - 1.0);
        const int x0 = static_cast<int>(fx);
        col.picture = reinterpret_cast<const uint32_t*>(pixels) + x0;
        col.next = x0 + 1 < pw ? 1 : 0;
        col.ax = static_cast<uint32_t>((fx - x0) * 256);
        const double slope = pyPerPoint / (sy * scale);
        const double offset = (0.5 - ty) * slope + hh * pyPerPoint - 0.5;
        col.rowStep = std::llround(slope * 65536);
        col.rowAtTop = std::llround((slope * area.y() + offset) * 65536);
        col.edge0 = std::max(0, static_cast<int>(std::floor(col.top)));
        col.edge1 = std::min(height - 1, static_cast<int>(std::ceil(col.bottom)) - 1);
        if (col.coverage >= 1) {
            col.inside0 = static_cast<int>(std::ceil(col.top));
            col.inside1 = static_cast<int>(std::floor(col.bottom));
        }
    }

    const qsizetype rowWords = pictureStride / 4;
    QImage out(area.size(), QImage::Format_ARGB32_Premultiplied);
    uchar* const outBits = out.bits();
    const qsizetype outStride = out.bytesPerLine();
    const auto fillRows = [&](int from, int to) {
        for (int j = from; j < to; ++j) {
            auto* target = reinterpret_cast<uint32_t*>(outBits + j * outStride);
            for (const Column& col : columns) {
                if (j < col.edge0 || j > col.edge1) {
                    *target++ = 0;
                    continue;
                }
                const int64_t row = std::clamp<int64_t>(col.rowAtTop + col.rowStep * j, 0, lastRow);
                const auto y0 = static_cast<qsizetype>(row >> 16);
                const uint32_t* r0 = col.picture + y0 * rowWords;
                const uint32_t* r1 = y0 + 1 < ph ? r0 + rowWords : r0;
                const auto ay = static_cast<uint32_t>((row >> 8) & 0xff);
                uint32_t pixel = bilinear(r0[0], r0[col.next], r1[0], r1[col.next], col.ax, ay);
                if (j < col.inside0 || j >= col.inside1) {
                    const double weight = col.coverage * overlap(j, j + 1, col.top, col.bottom);
                    pixel =
                        mix(0, pixel, static_cast<uint32_t>(std::clamp(weight, 0.0, 1.0) * 256));
                }
                *target++ = pixel;
            }
        }
    };
    // A large card is shared out in bands of rows among a few helper threads, which only
    // write their own rows of the picture and are done before the drawing goes on.
    constexpr qsizetype kPixelsPerHelper = qsizetype{64} * 1024;
    constexpr unsigned kMostHelpers = 8;
    const auto helpers = static_cast<int>(
        std::clamp<qsizetype>(static_cast<qsizetype>(width) * height / kPixelsPerHelper, 1,
                              std::clamp(std::thread::hardware_concurrency(), 1U, kMostHelpers)));
    std::vector<std::thread> bands;
    for (int b = 1; b < helpers; ++b)
        bands.emplace_back(fillRows, height * b / helpers, height * (b + 1) / helpers);
    fillRows(0, height / helpers);
    for (std::thread& band : bands) band.join();
    out.setDevicePixelRatio(dpr);
    painter.save();
    painter.resetTransform();
    painter.drawImage(QPointF(area.x() / dpr, area.y() / dpr), out);
    painter.restore();
}

}  // namespace platform
