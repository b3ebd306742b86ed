#include "platform/qt/FontResolver.h"

#include <QFontDatabase>
#include <QString>

#include <cmath>
#include <map>
#include <mutex>
#include <string>

namespace platform {

namespace {

// Faces whose metrics match a named font closely enough that layouts made for it still fit.
const std::map<std::string, QString, std::less<>>& metricSubstitutes() {
    static const std::map<std::string, QString, std::less<>> table{
        {"Arial", QStringLiteral("Liberation Sans")},
        {"Helvetica", QStringLiteral("Liberation Sans")},
        {"Times New Roman", QStringLiteral("Liberation Serif")},
        {"Courier New", QStringLiteral("Liberation Mono")},
    };
    return table;
}

bool installed(const QString& family) {
    return QFontDatabase::hasFamily(family);
}

// The system font of the screen's layouts was a Helvetica: a face with its metrics keeps
// labels such as "Saturday 19. December" inside the widths they were laid out for.
QString systemFamily() {
    static const QString family = [] {
        for (const QString& preferred :
             {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")}) {
            if (installed(preferred)) return preferred;
        }
        return QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    }();
    return family;
}

// The family lookup is cached: the font database is slow to ask and fonts do not change
// while the program runs.
QString familyFor(const std::string& name) {
    static std::mutex mutex;
    static std::map<std::string, QString, std::less<>> cache;
    std::lock_guard lock(mutex);
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    QString family = QString::fromStdString(name);
    if (!installed(family)) {
        const auto& subs = metricSubstitutes();
        const auto sub = subs.find(name);
        family = sub != subs.end() && installed(sub->second) ? sub->second : systemFamily();
    }
    cache.emplace(name, family);
    return family;
}

}  // namespace

QFont resolveFont(const Font& font) {
    QFont f(font.name.empty() ? systemFamily() : familyFor(font.name));
    f.setPixelSize(std::max(1, static_cast<int>(std::lround(font.pointSize))));
    f.setBold(font.bold);
    // Unhinted outlines keep text the same width at every scale, so a line that fits on
    // the screen also fits in a double-density snapshot.
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

}  // namespace platform
