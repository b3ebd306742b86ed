/*
 * Checks and resolves web addresses, describes errors and holds the process-wide transfer limits.
 * An address passes a character check first, then QUrl's strict parsing, then the demand for a
 * host and an http or https scheme. A relative reference is resolved against its base and the
 * result goes through the same checks. The limits sit behind one mutex, which both the reader and
 * the writer take.
 */
#include "platform/URL.h"

#include <QByteArray>
#include <QUrl>

#include <algorithm>
#include <cctype>
#include <mutex>
#include <string_view>

namespace platform {

std::string Error::description() const {
    return "Error Domain=" + domain + " Code=" + std::to_string(code) + " \"" +
           localizedDescription + "\"";
}

namespace {

std::mutex& limitsMutex() {
    static std::mutex mutex;
    return mutex;
}

TransferLimits& currentLimits() {
    static TransferLimits limits;
    return limits;
}

}  // namespace

TransferLimits transferLimits() {
    // The copy to return is made while the lock is held, so a caller gets both limits from the
    // same setting.
    const std::lock_guard lock(limitsMutex());
    return currentLimits();
}

void setTransferLimits(const TransferLimits& limits) {
    const std::lock_guard lock(limitsMutex());
    currentLimits() = limits;
}

namespace {

bool isHex(char c) {
    return std::isxdigit(static_cast<unsigned char>(c)) != 0;
}

// RFC 3986 characters only, and every '%' the start of an escape: QUrl alone would accept
// characters the platform's strict parsing refused.
bool hasOnlyAddressCharacters(std::string_view text) {
    static constexpr std::string_view kAllowed =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-._~:/?#[]@!$&'()*+,;=";
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '%') {
            // "%4" at the end of the text is refused. After a good escape, i skips the two digits
            // and the loop steps on.
            if (i + 2 >= text.size() || !isHex(text[i + 1]) || !isHex(text[i + 2])) return false;
            i += 2;
            continue;
        }
        if (kAllowed.find(c) == std::string_view::npos) return false;
    }
    return std::count(text.begin(), text.end(), '#') <= 1;
}

}  // namespace

std::optional<URL> URL::URLWithString(const std::string& text) {
    if (text.empty() || !hasOnlyAddressCharacters(text)) return std::nullopt;
    const QUrl url = QUrl::fromEncoded(QByteArray::fromStdString(text), QUrl::StrictMode);
    if (!url.isValid() || url.isRelative() || url.host().isEmpty()) return std::nullopt;
    const QString scheme = url.scheme();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) return std::nullopt;
    return URL(text);
}

std::optional<URL> URL::URLWithString(const std::string& text, const URL& base) {
    if (text.empty() || !hasOnlyAddressCharacters(text)) return std::nullopt;
    const QUrl reference = QUrl::fromEncoded(QByteArray::fromStdString(text), QUrl::StrictMode);
    if (!reference.isValid()) return std::nullopt;
    const QUrl from =
        QUrl::fromEncoded(QByteArray::fromStdString(base.absoluteString()), QUrl::StrictMode);
    return URLWithString(from.resolved(reference).toEncoded().toStdString());
}

}  // namespace platform
