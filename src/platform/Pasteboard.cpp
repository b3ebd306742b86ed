/*
 * Reads and writes the Qt clipboard as UTF-8 text. Without a Qt application object reads give null
 * and writes do nothing; an empty clipboard text also reads as null.
 */
#include "platform/Pasteboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace platform {

Pasteboard& Pasteboard::generalPasteboard() {
    static Pasteboard board;
    return board;
}

Text Pasteboard::string() const {
    if (QGuiApplication::instance() == nullptr) return std::nullopt;
    const QString text = QGuiApplication::clipboard()->text();
    if (text.isEmpty()) return std::nullopt;
    return text.toStdString();
}

void Pasteboard::setString(const std::string& text) {
    if (QGuiApplication::instance() == nullptr) return;
    QGuiApplication::clipboard()->setText(QString::fromStdString(text));
}

}  // namespace platform
