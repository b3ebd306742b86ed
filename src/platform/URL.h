// Web addresses and the values a transfer is described by: the request made, the response
// headers received, and the error a failed transfer reports.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace platform {

inline constexpr const char* URLErrorDomain = "URLErrorDomain";

// The codes of URLErrorDomain that the platform reports.
namespace URLErrorCode {
inline constexpr int Unknown = -1;
inline constexpr int BadURL = -1000;
inline constexpr int TimedOut = -1001;
inline constexpr int UnsupportedURL = -1002;
inline constexpr int CannotFindHost = -1003;
inline constexpr int CannotConnectToHost = -1004;
inline constexpr int NetworkConnectionLost = -1005;
inline constexpr int HTTPTooManyRedirects = -1007;
inline constexpr int BadServerResponse = -1011;
inline constexpr int NotConnectedToInternet = -1009;
inline constexpr int DataLengthExceedsMaximum = -1103;
inline constexpr int SecureConnectionFailed = -1200;
}  // namespace URLErrorCode

struct Error {
    int code = 0;
    std::string domain;
    std::string localizedDescription;

    // Error Domain=<domain> Code=<code> "<localizedDescription>"
    std::string description() const;
};

class URL {
  public:
    URL() = default;

    // Absent unless `text` is an absolute http or https address with a host that parses
    // strictly: no blanks, no characters outside ASCII, percent signs only before two hex
    // digits. The caller escapes first.
    static std::optional<URL> URLWithString(const std::string& text);
    // `text` read against `base` (a relative reference such as "/a" or "b?c", or an absolute
    // address), held to the same rules: the characters of `text` itself, then the address
    // it resolves to.
    static std::optional<URL> URLWithString(const std::string& text, const URL& base);

    // The address exactly as it was given.
    const std::string& absoluteString() const { return text_; }

  private:
    explicit URL(std::string text) : text_(std::move(text)) {}
    std::string text_;
};

struct URLRequest {
    URL url;
    // Seconds a transfer may stall before it fails; not positive means the default.
    double timeoutInterval = 60.0;

    static URLRequest requestWithURL(const URL& url) { return URLRequest{url}; }
};

// What every transfer of the platform may take in: the longest response body, by its kind
// (an image is a Content-Type of image/...; anything else counts as a document). A body
// announced or found longer fails its transfer. Process-wide; read as each transfer starts.
struct TransferLimits {
    std::size_t maximumDocumentLength = std::size_t{8} * 1024 * 1024;
    std::size_t maximumImageLength = std::size_t{32} * 1024 * 1024;
};
TransferLimits transferLimits();
// Safe from any thread; transfers already running keep the limits they started with.
void setTransferLimits(const TransferLimits& limits);

struct URLResponse {
    int statusCode = 0;
    std::string mimeType;                  // lower case, without parameters; empty when not sent
    long long expectedContentLength = -1;  // -1 when the length was not announced
    std::string url;                       // the address answered, after redirects
};

}  // namespace platform
