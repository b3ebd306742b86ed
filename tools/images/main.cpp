// tovo-render-images: renders the project's SVG art to PNG at 1x and 2x.
//
//   tovo-render-images render --in SRC.svg --size WxH --out PREFIX [--parts DIR]
//                             [--var NAME=VALUE]... [--svg-out FILE]
//       PREFIX.png and PREFIX@2x.png from an SVG source (variables and parts expanded).
//   tovo-render-images symbol --table symbols.tsv --number N --size S --parts DIR
//                             --out PREFIX [--svg-out FILE]
//       the weather symbol N of the table, composed from the shared parts.
//   tovo-render-images list-symbols --table symbols.tsv
//       prints "N<TAB>name<TAB>composition check" for every row (fails on a name it
//       cannot compose).
//   tovo-render-images contact-sheet --dir DIR --out FILE.png [--width PX] NAME...
//       every DIR/NAME.png at 1x on a neutral background, its name under it.
//   tovo-render-images mock-screen --dir DIR --out FILE.png [--view main|meteogram|start|added]
//                                  [--scale 1|2] [--crop X,Y,W,H]
//       the 1024 x 768 screen composed from the rendered images, with stand-in texts.

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSaveFile>

#include <cstdio>
#include <stdexcept>

#include "compose.h"
#include "render.h"

using namespace tovo::art;

namespace {

[[noreturn]] void usage(const QString& message) {
    throw std::runtime_error(("usage: " + message).toStdString());
}

struct Args {
    QHash<QString, QStringList> options;
    QStringList positional;

    QString one(const QString& key, const QString& fallback = QString()) const {
        const QStringList v = options.value(key);
        if (v.isEmpty()) {
            if (fallback.isNull()) usage(QStringLiteral("--%1 is required").arg(key));
            return fallback;
        }
        return v.last();
    }
};

Args parse(const QStringList& argv) {
    Args a;
    for (int i = 0; i < argv.size(); ++i) {
        const QString& arg = argv[i];
        if (arg.startsWith(QStringLiteral("--"))) {
            if (i + 1 >= argv.size()) usage(arg + QStringLiteral(" needs a value"));
            a.options[arg.mid(2)].append(argv[++i]);
        } else {
            a.positional.append(arg);
        }
    }
    return a;
}

QSize parseSize(const QString& s) {
    const QStringList wh = s.toLower().split('x');
    bool okW = false, okH = false;
    const int w = wh.value(0).toInt(&okW);
    const int h = wh.size() == 2 ? wh[1].toInt(&okH) : (okH = okW, w);
    if (!okW || !okH || w <= 0 || h <= 0) usage(QStringLiteral("--size WxH, not \"%1\"").arg(s));
    return {w, h};
}

void writeText(const QString& path, const QString& text) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(text.toUtf8()) < 0 || !f.commit())
        throw std::runtime_error(("cannot write " + path).toStdString());
}

void prepareOut(const QString& prefix) {
    QDir().mkpath(QFileInfo(prefix).absolutePath());
}

int run(const QStringList& argv) {
    if (argv.isEmpty())
        usage(QStringLiteral(
            "tovo-render-images render|symbol|list-symbols|contact-sheet|mock-screen ..."));
    const QString& command = argv.first();
    const Args a = parse(argv.mid(1));

    if (command == QLatin1String("render")) {
        Vars vars;
        for (const QString& kv : a.options.value("var")) {
            const qsizetype eq = kv.indexOf('=');
            if (eq <= 0) usage(QStringLiteral("--var NAME=VALUE, not \"%1\"").arg(kv));
            vars.insert(kv.left(eq), kv.mid(eq + 1));
        }
        const QString in = a.one("in");
        const QString parts =
            a.one("parts", QFileInfo(in).absolutePath() + QStringLiteral("/parts"));
        const QString svg = expandSvg(readTextFile(in), parts, vars);
        if (a.options.contains("svg-out")) writeText(a.one("svg-out"), svg);
        const QString out = a.one("out");
        prepareOut(out);
        renderPair(svg, parseSize(a.one("size")), out);
        return 0;
    }
    if (command == QLatin1String("symbol")) {
        bool ok = false;
        const int number = a.one("number").toInt(&ok);
        if (!ok) usage(QStringLiteral("--number N"));
        const QSize size = parseSize(a.one("size", "48"));
        if (size.width() != size.height()) usage(QStringLiteral("symbols are square: --size S"));
        for (const Symbol& s : readSymbolTable(a.one("table"))) {
            if (s.number != number) continue;
            const QString svg = expandSvg(symbolSource(s.name, size.width()), a.one("parts"), {});
            if (a.options.contains("svg-out")) writeText(a.one("svg-out"), svg);
            const QString out = a.one("out");
            prepareOut(out);
            renderPair(svg, size, out);
            return 0;
        }
        throw std::runtime_error(
            QStringLiteral("symbol %1 is not in %2").arg(number).arg(a.one("table")).toStdString());
    }
    if (command == QLatin1String("list-symbols")) {
        for (const Symbol& s : readSymbolTable(a.one("table"))) {
            symbolSource(s.name, 48);  // throws for a name that cannot be composed
            std::printf("%d\t%s\n", s.number, qPrintable(s.name));
        }
        return 0;
    }
    if (command == QLatin1String("contact-sheet")) {
        if (a.positional.isEmpty()) usage(QStringLiteral("contact-sheet needs image names"));
        savePng(contactSheet(a.one("dir"), a.positional, a.one("width", "1600").toInt()),
                a.one("out"));
        return 0;
    }
    if (command == QLatin1String("mock-screen")) {
        const QString view = a.one("view", "main");
        static const QStringList views{"main", "meteogram", "start", "added"};
        if (!views.contains(view)) usage(QStringLiteral("--view main|meteogram|start|added"));
        const int scale = a.one("scale", "1").toInt();
        if (scale != 1 && scale != 2) usage(QStringLiteral("--scale 1|2"));
        QImage screen = mockScreen(a.one("dir"), view, scale);
        if (a.options.contains("crop")) {  // X,Y,W,H in points, to look closer
            const QStringList c = a.one("crop").split(',');
            if (c.size() != 4) usage(QStringLiteral("--crop X,Y,W,H"));
            screen = screen.copy(QRect(c[0].toInt() * scale, c[1].toInt() * scale,
                                       c[2].toInt() * scale, c[3].toInt() * scale));
        }
        savePng(screen, a.one("out"));
        return 0;
    }
    usage(QStringLiteral("unknown command \"%1\"").arg(command));
}

// Qt's note that XDG_RUNTIME_DIR is unset says nothing about the art: keep build logs quiet.
QtMessageHandler g_defaultHandler = nullptr;
void quietHandler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR"))) return;
    if (g_defaultHandler) g_defaultHandler(type, context, message);
}

}  // namespace

int main(int argc, char** argv) {
    g_defaultHandler = qInstallMessageHandler(quietHandler);
    // Renders without a display; fonts come from fontconfig (DejaVu / Liberation).
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QStringList args = QCoreApplication::arguments();
    args.removeFirst();
    try {
        return run(args);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tovo-render-images: %s\n", e.what());
        return 1;
    }
}
