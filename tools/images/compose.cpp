/*
 * Turns SVG text with @...@ variables and <?part?> and <?shadow?> instructions into plain SVG, and
 * writes such text for weather symbols. expandSvg and expandPart call each other: expandSvg fills
 * in the variables, then replaces each instruction, and expandPart loads a part file, builds its
 * variables and hands its body back to expandSvg one level deeper. symbolSource only produces
 * unexpanded text, so its result has to go through expandSvg before it can be rendered. Errors are
 * thrown as std::runtime_error from fail, so no partial result is returned.
 */
#include "compose.h"

#include <QFile>
#include <QRegularExpression>
#include <QTextStream>

#include <cmath>
#include <stdexcept>

namespace tovo::art {
namespace {

// Being noreturn, it can end a branch that would otherwise have to return a value.
[[noreturn]] void fail(const QString& message) {
    throw std::runtime_error(message.toStdString());
}

// Rounds to three decimals, then strips trailing zeros and a bare point: 12.500 gives 12.5 and
// 24.000 gives 24. The test for a point stops the stripping there, so 100.000 gives 100 and not 1.
// A tiny negative such as -0.0001 ends up as -0 and is returned as 0.
QString num(double v) {
    // Short, locale-independent numbers for SVG attributes.
    QString s = QString::number(v, 'f', 3);
    while (s.contains('.') && (s.endsWith('0') || s.endsWith('.'))) s.chop(1);
    return s == "-0" ? QStringLiteral("0") : s;
}

// Accepts double-quoted values only and skips whatever does not match, without an error. When a
// name is repeated, the last value wins.
Vars parseAttributes(const QString& text) {
    // The backslash before the last quote matters to C++, not to the pattern: without it the
    // characters )" would end the raw string early.
    static const QRegularExpression attr(QStringLiteral(R"(([A-Za-z_][\w-]*)\s*=\s*"([^"]*)\")"));
    Vars out;
    auto it = attr.globalMatch(text);
    while (it.hasNext()) {
        const auto m = it.next();
        out.insert(m.captured(1), m.captured(2));
    }
    return out;
}

// The fallback covers only a missing attribute. One that is present but empty or malformed throws,
// with `where` at the front of the message.
double numberAttr(const Vars& a, const QString& key, double fallback, const QString& where) {
    if (!a.contains(key)) return fallback;
    bool ok = false;
    const double v = a.value(key).toDouble(&ok);
    if (!ok)
        fail(QStringLiteral("%1: attribute %2=\"%3\" is not a number")
                 .arg(where, key, a.value(key)));
    return v;
}

// A small arithmetic evaluator for @{...}@: numbers, variables, + - * / and parentheses.
class Expression {
  public:
    // Keeps a reference to vars, which must outlive the object; text and where are copied.
    Expression(const QString& text, const Vars& vars, const QString& where)
        : text_(text), vars_(vars), where_(where) {}

    // Good for one call per object, as pos_ is not reset. The check for leftover text rejects
    // input such as "2 3", where sum stops after the 2.
    double evaluate() {
        const double v = sum();
        skipSpace();
        if (pos_ != text_.size()) error(QStringLiteral("unexpected \"%1\"").arg(text_.mid(pos_)));
        return v;
    }

  private:
    [[noreturn]] void error(const QString& what) {
        fail(QStringLiteral("%1: @{%2}@: %3").arg(where_, text_, what));
    }
    void skipSpace() {
        while (pos_ < text_.size() && text_[pos_].isSpace()) ++pos_;
    }
    // Consumes c if it is the next character after any spaces; otherwise only the spaces are
    // consumed, so callers can try one operator after another.
    bool take(QChar c) {
        skipSpace();
        if (pos_ < text_.size() && text_[pos_] == c) {
            ++pos_;
            return true;
        }
        return false;
    }
    // One method per precedence level: sum calls product, which calls factor. The loop makes
    // operators group from the left, so 10-4-3 is 3, and 2+3*4 is 14 because product takes 3*4
    // before the addition.
    double sum() {
        double v = product();
        for (;;) {
            if (take('+'))
                v += product();
            else if (take('-'))
                v -= product();
            else
                return v;
        }
    }
    double product() {
        double v = factor();
        for (;;) {
            if (take('*'))
                v *= factor();
            else if (take('/'))
                v /= factor();
            else
                return v;
        }
    }
    // Handles a signed value, a parenthesised sum, a variable or a number. The minus recurses, so
    // it binds tighter than * and --2 is 2.
    double factor() {
        if (take('-')) return -factor();
        if (take('(')) {
            const double v = sum();
            if (!take(')')) error(QStringLiteral("missing )"));
            return v;
        }
        skipSpace();
        const qsizetype start = pos_;
        // Hyphens are not part of a name here, unlike in the plain @name@ form: @a-b@ looks up a
        // variable called a-b, while @{a-b}@ subtracts b from a.
        if (pos_ < text_.size() && (text_[pos_].isLetter() || text_[pos_] == '_')) {
            while (pos_ < text_.size() && (text_[pos_].isLetterOrNumber() || text_[pos_] == '_'))
                ++pos_;
            const QString name = text_.mid(start, pos_ - start);
            if (!vars_.contains(name)) error(QStringLiteral("no value for %1").arg(name));
            bool ok = false;
            const double v = vars_.value(name).toDouble(&ok);
            if (!ok)
                error(QStringLiteral("%1=\"%2\" is not a number").arg(name, vars_.value(name)));
            return v;
        }
        while (pos_ < text_.size() && (text_[pos_].isDigit() || text_[pos_] == '.')) ++pos_;
        bool ok = false;
        const double v = text_.mid(start, pos_ - start).toDouble(&ok);
        if (!ok) error(QStringLiteral("expected a number or a variable"));
        return v;
    }

    QString text_;
    const Vars& vars_;
    QString where_;
    qsizetype pos_ = 0;
};

// Works in a single pass: inserted values are not searched again for @...@. An @ that does not
// form a complete marker stays in the text as it is.
QString substituteVars(const QString& text, const Vars& vars, const QString& where) {
    static const QRegularExpression var(QStringLiteral(R"(@(?:([A-Za-z_][\w-]*)|\{([^{}@]*)\})@)"));
    QString out;
    qsizetype last = 0;
    auto it = var.globalMatch(text);
    while (it.hasNext()) {
        const auto m = it.next();
        out += text.mid(last, m.capturedStart() - last);
        // The second test catches @{}@, where both captures are empty; it goes to Expression,
        // which reports the missing number. Expression results are formatted by num, whereas plain
        // variables are inserted verbatim and may be any text.
        if (m.capturedLength(2) > 0 || m.captured(1).isEmpty()) {
            out += num(Expression(m.captured(2), vars, where).evaluate());
        } else {
            const QString key = m.captured(1);
            if (!vars.contains(key))
                fail(QStringLiteral("%1: no value for variable @%2@").arg(where, key));
            out += vars.value(key);
        }
        last = m.capturedEnd();
    }
    out += text.mid(last);
    return out;
}

// The inside of a part file: everything between its <svg ...> element and </svg>.
QString partBody(const QString& text, const QString& where) {
    // Takes the first opening tag and the last closing one. The part's own width, height and
    // viewBox are dropped with the tag, so its coordinates count directly in the units of the
    // surrounding group.
    static const QRegularExpression open(QStringLiteral(R"(<svg\b[^>]*>)"));
    const auto m = open.match(text);
    const qsizetype end = text.lastIndexOf(QStringLiteral("</svg>"));
    if (!m.hasMatch() || end < m.capturedEnd())
        fail(where + QStringLiteral(": not an <svg> document"));
    return text.mid(m.capturedEnd(), end - m.capturedEnd());
}

// Reads the first defaults comment only. Pairs are separated by whitespace, so a value cannot
// contain any; words without a name before '=' are ignored.
Vars partDefaults(const QString& text) {
    static const QRegularExpression defaults(QStringLiteral(R"(<!--\s*defaults\s+(.*?)-->)"),
                                             QRegularExpression::DotMatchesEverythingOption);
    Vars out;
    const auto m = defaults.match(text);
    if (!m.hasMatch()) return out;
    for (const QString& pair :
         m.captured(1).split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts)) {
        const qsizetype eq = pair.indexOf('=');
        if (eq > 0) out.insert(pair.left(eq), pair.mid(eq + 1));
    }
    return out;
}

QString expandPart(const QString& name, const Vars& attrs, const QString& partsDir,
                   const Vars& outerVars, int depth) {
    const QString path = partsDir + '/' + name + QStringLiteral(".svg");
    const QString text = readTextFile(path);
    const QString where = QStringLiteral("part %1").arg(name);

    static const QStringList placement{"x",  "y",      "scale",   "sx",
                                       "sy", "rotate", "opacity", "transform"};
    // Later inserts override earlier ones: the caller's variables, then the part's defaults, then
    // the attributes. A default therefore hides an outer variable of the same name, and a caller
    // who wants its own value used must pass it as an attribute.
    Vars vars = outerVars;
    const Vars defaults = partDefaults(text);
    for (auto it = defaults.begin(); it != defaults.end(); ++it) vars.insert(it.key(), it.value());
    for (auto it = attrs.begin(); it != attrs.end(); ++it)
        if (!placement.contains(it.key())) vars.insert(it.key(), it.value());

    // SVG applies the rightmost transform first, so a point is scaled, rotated, put through the
    // custom transform and finally moved. With x=24 y=17 scale=0.96, the part's point (10, 0)
    // lands at (33.6, 17). Another order would scale or rotate the offset too.
    QStringList transform;
    const double x = numberAttr(attrs, "x", 0, where), y = numberAttr(attrs, "y", 0, where);
    if (x != 0 || y != 0) transform << QStringLiteral("translate(%1 %2)").arg(num(x), num(y));
    if (attrs.contains("transform")) transform << attrs.value("transform");
    if (attrs.contains("rotate"))
        transform << QStringLiteral("rotate(%1)").arg(num(numberAttr(attrs, "rotate", 0, where)));
    // scale is the fallback for both axes, so sx or sy alone overrides just its own direction.
    const double s = numberAttr(attrs, "scale", 1, where);
    const double sx = numberAttr(attrs, "sx", s, where), sy = numberAttr(attrs, "sy", s, where);
    if (sx != 1 || sy != 1) transform << QStringLiteral("scale(%1 %2)").arg(num(sx), num(sy));

    QString g = QStringLiteral("<g");
    if (!transform.isEmpty()) g += QStringLiteral(" transform=\"%1\"").arg(transform.join(' '));
    if (attrs.contains("opacity"))
        g += QStringLiteral(" opacity=\"%1\"").arg(attrs.value("opacity"));
    g += QStringLiteral("><!-- part ") + name + QStringLiteral(" -->");
    return g + expandSvg(partBody(text, path), partsDir, vars, depth + 1) + QStringLiteral("</g>");
}

// Builds the shadow from rectangles of equal alpha and growing size: the centre lies under all of
// them and is darkest, and the edge fades as fewer overlap.
QString expandShadow(const Vars& a) {
    const QString where = QStringLiteral("shadow");
    const double x = numberAttr(a, "x", 0, where), y = numberAttr(a, "y", 0, where);
    const double w = numberAttr(a, "w", 0, where), h = numberAttr(a, "h", 0, where);
    const double r = numberAttr(a, "r", 0, where);
    const double spread = numberAttr(a, "spread", 6, where);
    const double dy = numberAttr(a, "dy", 2, where), dx = numberAttr(a, "dx", 0, where);
    const double opacity = numberAttr(a, "opacity", 0.3, where);
    // At least two layers, which also keeps the divisions by steps valid when spread is 0.
    const int steps =
        std::max(2, static_cast<int>(std::lround(numberAttr(a, "steps", spread * 2, where))));
    // Missing w or h defaults to 0 and so is rejected here as well.
    if (w <= 0 || h <= 0) fail(QStringLiteral("shadow: w and h must be positive"));
    // n stacked layers of alpha `each` add up to `opacity` where all of them overlap.
    const double each = 1.0 - std::pow(1.0 - std::clamp(opacity, 0.0, 0.99), 1.0 / steps);
    QString out = QStringLiteral("<g fill=\"%1\">").arg(a.value("color", "#000000"));
    for (int i = 0; i < steps; ++i) {
        // Layers grow from 40% inside the shape to `spread` outside it.
        const double grow = -spread * 0.4 + spread * 1.4 * (i + 1) / steps;
        out += QStringLiteral(
                   "<rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\" rx=\"%5\" "
                   "fill-opacity=\"%6\"/>")
                   .arg(num(x + dx - grow), num(y + dy - grow), num(w + 2 * grow),
                        num(h + 2 * grow), num(std::max(0.0, r + grow)), num(each));
    }
    return out + QStringLiteral("</g>");
}

}  // namespace

QString readTextFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) fail(QStringLiteral("cannot read %1").arg(path));
    return QString::fromUtf8(f.readAll());
}

QString expandSvg(const QString& source, const QString& partsDir, const Vars& vars, int depth) {
    // The source itself is depth 0 and each part adds one, so eight nested levels work and the
    // ninth throws. This is what ends the recursion of a part that includes itself.
    if (depth > 8) fail(QStringLiteral("parts nested too deep (a part includes itself?)"));
    static const QRegularExpression pi(QStringLiteral(R"(<\?(part|shadow)\b(.*?)\?>)"),
                                       QRegularExpression::DotMatchesEverythingOption);
    // Variables go first so that instruction attributes may use them, as in x="@{w/2}@". Markers
    // inside XML comments are replaced too, and an unknown name there is also an error.
    const QString text = substituteVars(source, vars, QStringLiteral("svg source"));
    QString out;
    qsizetype last = 0;
    auto it = pi.globalMatch(text);
    while (it.hasNext()) {
        const auto m = it.next();
        out += text.mid(last, m.capturedStart() - last);
        const QString args = m.captured(2).trimmed();
        if (m.captured(1) == QLatin1String("shadow")) {
            out += expandShadow(parseAttributes(args));
        } else {
            const qsizetype space = args.indexOf(QRegularExpression(QStringLiteral("\\s")));
            const QString name = space < 0 ? args : args.left(space);
            // An '=' in the first word means an attribute stands where the name belongs, as in
            // <?part x="3"?>.
            if (name.isEmpty() || name.contains('='))
                fail(QStringLiteral("<?part?> without a part name"));
            out += expandPart(name, parseAttributes(space < 0 ? QString() : args.mid(space)),
                              partsDir, vars, depth);
        }
        last = m.capturedEnd();
    }
    out += text.mid(last);
    return out;
}

// Keeps file order and duplicate numbers; columns after the second are ignored.
QList<Symbol> readSymbolTable(const QString& path) {
    QList<Symbol> out;
    const QStringList lines = readTextFile(path).split('\n');
    for (int i = 0; i < lines.size(); ++i) {
        const QString line = lines[i].trimmed();
        if (line.isEmpty() || line.startsWith('#')) continue;
        // Splits the untrimmed line, so a leading tab counts as an empty number column and is
        // reported instead of shifting the name into its place.
        const QStringList cols = lines[i].split('\t');
        bool ok = false;
        const int number = cols.value(0).trimmed().toInt(&ok);
        if (!ok || cols.size() < 2 || cols[1].trimmed().isEmpty())
            fail(QStringLiteral("%1:%2: expected 'number<TAB>name'").arg(path).arg(i + 1));
        out.append({number, cols[1].trimmed()});
    }
    return out;
}

// ---------------------------------------------------------------------------------------
// Weather symbols. Every symbol is drawn on a 48 x 48 grid from the parts sun, cloud,
// drop, flake, bolt and fog; the name says which parts and how many.

namespace {

enum class Sky { Clear, Fair, Partly, Cloudy, Fog, Precipitation };

// The fields after sky have meaning only for Precipitation, the default because every other sky
// returns early from parseSymbolName.
struct Recipe {
    Sky sky = Sky::Precipitation;
    QString kind;  // rain | sleet | snow
    int count = 3;
    bool showers = false;
    bool thunder = false;
};

// Sky names must match as a whole; anything else is read word by word in any order. "Heavy snow
// showers and thunder" gives count 4, kind snow and both flags, while plain "rain" keeps count 3.
Recipe parseSymbolName(const QString& name) {
    const QString n = name.trimmed().toLower();
    Recipe r;
    if (n == "clear sky") {
        r.sky = Sky::Clear;
        return r;
    }
    if (n == "fair") {
        r.sky = Sky::Fair;
        return r;
    }
    if (n == "partly cloudy") {
        r.sky = Sky::Partly;
        return r;
    }
    if (n == "cloudy") {
        r.sky = Sky::Cloudy;
        return r;
    }
    if (n == "fog") {
        r.sky = Sky::Fog;
        return r;
    }
    for (const QString& word : n.split(' ', Qt::SkipEmptyParts)) {
        if (word == "light")
            r.count = 2;
        else if (word == "heavy")
            r.count = 4;
        else if (word == "showers")
            r.showers = true;
        else if (word == "thunder")
            r.thunder = true;
        else if (word == "and")
            continue;
        else if (word == "rain" || word == "sleet" || word == "snow") {
            if (!r.kind.isEmpty())
                fail(QStringLiteral("symbol \"%1\": two kinds of precipitation").arg(name));
            r.kind = word;
        } else {
            fail(QStringLiteral("symbol \"%1\": unknown word \"%2\"").arg(name, word));
        }
    }
    // Modifiers alone, such as "heavy showers", are not enough.
    if (r.kind.isEmpty())
        fail(QStringLiteral("symbol \"%1\": no precipitation, sky or fog named").arg(name));
    return r;
}

struct Slot {
    double x, y;
};

// Where the drops or flakes fall, below a cloud centred at x 24. With thunder the
// middle stays free for the bolt.
QList<Slot> precipitationSlots(int count, bool thunder) {
    if (!thunder) {
        switch (count) {
            case 2:
                return {{17.5, 36}, {30.5, 40.5}};
            case 3:
                return {{12.5, 36}, {24, 40.5}, {35.5, 36}};
            default:
                return {{9.5, 36}, {19, 41}, {28.5, 36}, {38, 41}};
        }
    }
    switch (count) {
        case 2:
            return {{11.5, 38}, {37.5, 38}};
        case 3:
            return {{8, 35.5}, {13, 43.5}, {38, 39}};
        default:
            return {{8, 35.5}, {13, 43.5}, {37, 35.5}, {41.5, 43.5}};
    }
}

// Writes an instruction for expandSvg to read back. `extra` is inserted as it stands, so it must
// already have the form name="value".
QString partCall(const QString& name, double x, double y, double scale, const QString& extra = {}) {
    QString s = QStringLiteral("<?part %1 x=\"%2\" y=\"%3\" scale=\"%4\"")
                    .arg(name, num(x), num(y), num(scale));
    if (!extra.isEmpty()) s += ' ' + extra;
    return s + QStringLiteral("?>\n");
}

}  // namespace

// Parts are painted in the order they are appended, so the sun comes before the cloud that partly
// covers it. It reads no part files, which lets a name be checked without them.
QString symbolSource(const QString& name, int size) {
    const Recipe r = parseSymbolName(name);
    QString body;
    switch (r.sky) {
        case Sky::Clear:
            body += partCall("sun", 24, 24, 1.1);
            break;
        case Sky::Fair:
            body += partCall("sun", 20.5, 20.5, 0.92);
            body += partCall("cloud", 32, 36, 0.52, "tone=\"light\"");
            break;
        case Sky::Partly:
            body += partCall("sun", 17, 16, 0.74);
            body += partCall("cloud", 26.5, 30, 0.9, "tone=\"light\"");
            break;
        case Sky::Cloudy:
            body += partCall("cloud", 30, 18.5, 0.7, "tone=\"grey\"");
            body += partCall("cloud", 21, 30, 0.92, "tone=\"light\"");
            break;
        case Sky::Fog:
            body += partCall("cloud", 24, 17, 0.86, "tone=\"grey\"");
            body += partCall("fog", 24, 33, 1.0);
            break;
        case Sky::Precipitation: {
            // Thunder or heavy precipitation wins over showers: "heavy rain showers" gets the dark
            // cloud, "rain showers" the light one and "rain" the grey one.
            const QString tone =
                r.thunder || r.count == 4 ? "dark" : (r.showers ? "light" : "grey");
            double shift = 0;
            if (r.showers) {
                body += partCall("sun", 14.5, 13, 0.56);
                body += partCall("cloud", 27, 19.5, 0.84, QStringLiteral("tone=\"%1\"").arg(tone));
                shift = 2.5;
            } else {
                body += partCall("cloud", 24, 17, 0.96, QStringLiteral("tone=\"%1\"").arg(tone));
            }
            // With thunder the bolt takes the middle and the drops or flakes stand on both
            // sides of it, at the same places with or without the sun.
            if (r.thunder) body += partCall("bolt", 24 + shift * 0.6, 38, 0.95);
            // Without thunder the drops follow the shower cloud to the right: the first of two
            // moves from x 17.5 to 20.
            const double dx = r.thunder ? 0 : shift;
            const QList<Slot> places = precipitationSlots(r.count, r.thunder);
            for (int i = 0; i < places.size(); ++i) {
                // Sleet alternates by index, so three places become drop, flake, drop.
                QString item = r.kind == "rain"   ? "drop"
                               : r.kind == "snow" ? "flake"
                                                  : (i % 2 ? "flake" : "drop");
                body += partCall(item, places[i].x + dx, places[i].y, 1.0);
            }
            break;
        }
    }
    // The grid stays 48 x 48 whatever the size, so `size` only scales the picture. Name and body
    // are filled in by one arg call, which keeps a percent sign and digit in the name from being
    // taken for a placeholder.
    return QStringLiteral(
               "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" height=\"%1\" viewBox=\"0 0 "
               "48 48\">\n"
               "<!-- %2: composed by tovo-render-images from resources/images/parts -->\n"
               "<?part defs?>\n%3</svg>\n")
        .arg(size)
        .arg(name, body);
}

}  // namespace tovo::art
