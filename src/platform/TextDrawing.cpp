// Text in a rectangle: one line cut with an ellipsis, or word-wrapped lines, each placed
// by the alignment; the layout rules labels and text views share.
#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/DrawContext.h"
#include "platform/qt/FontResolver.h"
#include "platform/qt/QtConversions.h"

namespace platform {

namespace {

// A line ready to paint, already trimmed or cut. It carries no position, so lineX measures it
// again.
struct LaidLine {
    QString text;
};

// Trailing blanks would count in the advance that lineX measures and push centred or right-aligned
// lines to the left.
QString withoutTrailingSpace(QString s) {
    while (!s.isEmpty() && (s.back().isSpace() || s.back() == QChar::LineSeparator)) s.chop(1);
    return s;
}

QString asOneLine(QString s) {
    s.replace(QLatin1Char('\n'), QLatin1Char(' '));
    s.replace(QChar::LineSeparator, QLatin1Char(' '));
    return s;
}

// Breaks the text into lines no wider than `width`, at most `limit` (0: any number); the
// last kept line takes the rest of the text, cut with an ellipsis.
std::vector<LaidLine> wrap(const QString& text, const QFont& font, double width, int limit) {
    QString prepared = text;
    // QTextLayout breaks at the line separator, not at '\n'. The swap is one character for one, so
    // the ranges below still index into `prepared`.
    prepared.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(prepared, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    std::vector<std::pair<int, int>> ranges;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // The width must be set before the range is read, because it decides how much text the
        // line takes.
        line.setLineWidth(width);
        ranges.emplace_back(line.textStart(), line.textLength());
    }
    layout.endLayout();

    std::vector<LaidLine> lines;
    const QFontMetricsF metrics(font);
    const bool cut = limit > 0 && static_cast<int>(ranges.size()) > limit;
    const size_t kept = cut ? static_cast<size_t>(limit) : ranges.size();
    for (size_t i = 0; i < kept; ++i) {
        const auto [start, length] = ranges[i];
        if (cut && i + 1 == kept) {
            const QString rest = asOneLine(prepared.mid(start)).trimmed();
            lines.push_back({metrics.elidedText(rest, Qt::ElideRight, width)});
        } else {
            lines.push_back({withoutTrailingSpace(prepared.mid(start, length))});
        }
    }
    return lines;
}

double lineX(const QFontMetricsF& metrics, const QString& line, Rect r, TextAlignment alignment) {
    const double advance = metrics.horizontalAdvance(line);
    switch (alignment) {
        case TextAlignment::Center:
            // Origin 10, width 100 and advance 40 give 10 + 60 / 2 = 40.
            return r.origin.x + (r.size.width - advance) / 2;
        case TextAlignment::Right:
            return r.maxX() - advance;
        case TextAlignment::Left:
            break;
    }
    return r.origin.x;
}

}  // namespace

void DrawContext::drawText(const std::string& text, Rect r, const TextStyle& style) {
    if (text.empty() || style.color.a <= 0 || r.size.width <= 0) return;
    const QFont font = resolveFont(style.font);
    const QFontMetricsF metrics(font);
    const QString qtext = QString::fromStdString(text);

    std::vector<LaidLine> lines;
    if (style.maxLines == 1) {
        lines.push_back({metrics.elidedText(asOneLine(qtext), Qt::ElideRight, r.size.width)});
    } else {
        int limit = style.maxLines;
        if (style.centerVertically) {
            // A centred block shows only the lines that fit in the height, at least one.
            const int fitting =
                std::max(1, static_cast<int>(std::floor((r.size.height + metrics.leading()) /
                                                        metrics.lineSpacing())));
            // A limit of 0 sets no cap, so it must not enter the minimum: the result would be 0,
            // which wrap reads as unlimited.
            limit = limit == 0 ? fitting : std::min(limit, fitting);
        }
        lines = wrap(qtext, font, r.size.width, limit);
    }
    if (lines.empty()) return;

    // The last line needs no leading below it: three lines with spacing 16 and leading 1 take 47.
    // In a height of 50 the block then starts 1.5 below the top.
    const double blockHeight =
        static_cast<double>(lines.size()) * metrics.lineSpacing() - metrics.leading();
    double top = r.origin.y;
    if (style.centerVertically) top += (r.size.height - blockHeight) / 2;

    // Saved and restored so that the font and pen set here do not carry over into later drawing.
    painter_.save();
    painter_.setFont(font);
    painter_.setPen(toQt(style.color));
    // QPainter places text by its baseline, so the first line sits one ascent below the top.
    double baseline = top + metrics.ascent();
    for (const LaidLine& line : lines) {
        painter_.drawText(QPointF(lineX(metrics, line.text, r, style.alignment), baseline),
                          line.text);
        baseline += metrics.lineSpacing();
    }
    painter_.restore();
}

}  // namespace platform
