#include "adclients/AdAnswer.h"

#include <optional>

#include "platform/URL.h"

namespace adclients {

namespace {

constexpr std::string_view kFirstLine = "ad/1";
// A refusal's reason goes into a log line: one short line of printable text.
constexpr std::size_t kReasonLength = 100;

// The next line of `text` from `pos` without its LF or CRLF; `pos` moves past the break.
// Absent when no line break follows.
std::optional<std::string_view> nextLine(std::string_view text, std::size_t& pos) {
    const std::size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) return std::nullopt;
    std::string_view line = text.substr(pos, end - pos);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    pos = end + 1;
    return line;
}

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

std::string printableReason(std::string_view body) {
    std::string out;
    for (const char c : body.substr(0, body.find('\n'))) {
        if (out.size() == kReasonLength) break;
        if (c >= 0x20 && c < 0x7f) out += c;
    }
    return std::string(trimmed(out));
}

AnswerFault malformed(std::string what) {
    return {AnswerFault::Kind::Malformed, std::move(what)};
}

}  // namespace

std::variant<Ad, AnswerFault> readAdAnswer(int status, std::string_view body, double scale) {
    if (status == 204) return AnswerFault{AnswerFault::Kind::NoAd, "no ad to show"};
    if (status != 200) {
        std::string what = "status " + std::to_string(status);
        if (const std::string reason = printableReason(body); !reason.empty()) {
            what += ": " + reason;
        }
        const bool refused = status >= 400 && status < 500;
        return AnswerFault{refused ? AnswerFault::Kind::Refused : AnswerFault::Kind::Malformed,
                           what};
    }

    std::size_t pos = 0;
    const auto first = nextLine(body, pos);
    if (!first || *first != kFirstLine) return malformed("not an ad answer");
    std::string click;
    for (;;) {
        const auto line = nextLine(body, pos);
        if (!line) return malformed("no image after the ad's fields");
        if (line->empty()) break;
        const std::size_t colon = line->find(':');
        if (colon == std::string_view::npos) return malformed("a line that is not a field");
        if (trimmed(line->substr(0, colon)) == "click") {
            click = std::string(trimmed(line->substr(colon + 1)));
        }
    }
    // The address is opened in the browser when the ad is clicked: only a web address will do.
    if (click.empty() || !platform::URL::URLWithString(click)) {
        return malformed("no web address to open on a click");
    }
    auto image = platform::Image::imageWithData(body.substr(pos), scale);
    if (!image) return malformed("the ad's image is not an image");
    return Ad{std::move(image), std::move(click)};
}

}  // namespace adclients
