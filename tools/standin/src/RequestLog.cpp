/*
 * Builds the one-line log texts for answered requests, refused request lines and connections that
 * ended early. What the client sent is escaped first, so its bytes cannot break the line or add a
 * field to it.
 */
#include "standin/RequestLog.h"

#include "standin/TextCodec.h"

namespace standin {
namespace {

constexpr std::size_t kQuotedBytes = 200;

// Longer texts are cut, with their whole length added.
std::string quoted(std::string_view bytes, std::size_t length) {
    // The cut counts raw bytes, before escaping, so the text can grow to three times the limit:
    // 200 control bytes become 600 characters.
    std::string out = '"' + escapeForQuotedLog(bytes.substr(0, kQuotedBytes));
    // The test uses the length passed in, not the size of the view, so the count is right even
    // when the view holds only a part.
    if (length > kQuotedBytes) return out + "...\" (" + std::to_string(length) + " bytes)";
    return out + '"';
}

}  // namespace

std::string requestLogLine(std::string_view method, std::string_view target, int status,
                           std::size_t bytes) {
    return escapeForLog(method) + ' ' + escapeForLog(target) + ' ' + std::to_string(status) + ' ' +
           std::to_string(bytes);
}

std::string refusedRequestLogLine(std::string_view requestLine, std::size_t lineLength, int status,
                                  std::size_t bytes) {
    return "refused request line " + quoted(requestLine, lineLength) + ' ' +
           std::to_string(status) + ' ' + std::to_string(bytes);
}

std::string unansweredConnectionLogLine(std::string_view peer, std::string_view received,
                                        std::size_t receivedLength) {
    std::string line = "connection from " + escapeForLog(peer) + " ended before ";
    if (receivedLength == 0) return line + "a request";
    return line + "a whole request: " + quoted(received, receivedLength);
}

}  // namespace standin
