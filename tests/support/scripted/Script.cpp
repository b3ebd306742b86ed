/*
 * Builds the scripts and the head that goes before their bodies. Each named constructor sets the
 * fields its kind needs and leaves the others at their defaults, so a new kind needs a constructor
 * here and a case in ScriptedServer::play(). head() derives the status line and headers from those
 * fields when the script is played.
 */
#include "support/scripted/Script.h"

namespace tovo::test {
namespace {

const char* reason(int status) {
    switch (status) {
        case 200:
            return "OK";
        case 201:
            return "Created";
        case 204:
            return "No Content";
        case 301:
            return "Moved Permanently";
        case 302:
            return "Found";
        case 304:
            return "Not Modified";
        case 400:
            return "Bad Request";
        case 403:
            return "Forbidden";
        case 404:
            return "Not Found";
        case 500:
            return "Internal Server Error";
        case 502:
            return "Bad Gateway";
        case 503:
            return "Service Unavailable";
        default:
            // Keeps the status line complete for a code that is not listed.
            return "Status";
    }
}

}  // namespace

Script Script::respond(int status, std::string contentType, std::string body) {
    Script script;
    script.status = status;
    script.contentType = std::move(contentType);
    // One chunk even when the body is empty, which head() counts as Content-Length: 0.
    script.chunks.push_back(std::move(body));
    return script;
}

Script Script::slow(int status, std::string contentType, std::vector<std::string> chunks,
                    std::chrono::milliseconds delay) {
    Script script;
    script.kind = Kind::Slow;
    script.status = status;
    script.contentType = std::move(contentType);
    script.chunks = std::move(chunks);
    script.delay = delay;
    return script;
}

Script Script::stream(int status, std::string contentType, std::optional<std::size_t> length) {
    Script script;
    script.kind = Kind::Stream;
    script.status = status;
    script.contentType = std::move(contentType);
    script.streamLength = length;
    return script;
}

Script Script::raw(std::string bytes) {
    Script script;
    script.kind = Kind::Raw;
    script.chunks.push_back(std::move(bytes));
    return script;
}

Script Script::drop() {
    Script script;
    script.kind = Kind::Drop;
    return script;
}

Script Script::dropInHeaders() {
    Script script;
    // Status stays at 200, so the cut head starts as a success.
    script.kind = Kind::DropInHeaders;
    return script;
}

Script Script::hang() {
    Script script;
    script.kind = Kind::Hang;
    return script;
}

Script Script::held(Script answer) {
    // Works on its own copy and replaces a hold set before.
    answer.hold = Hold::Answer;
    return answer;
}

Script Script::heldBody(int status, std::string contentType, std::string body) {
    // Kind stays Respond, the one kind for which play() looks at Hold::Body.
    Script script = respond(status, std::move(contentType), std::move(body));
    script.hold = Hold::Body;
    return script;
}

Script& Script::withHeader(std::string name, std::string value) {
    headers.emplace_back(std::move(name), std::move(value));
    // Refers to the script it was called on; on a temporary, copy the result within the same
    // expression.
    return *this;
}

std::string Script::head() const {
    std::size_t length = 0;
    // Sums the chunks, so a slow script with "ab" and "cde" announces 5 before the first is sent.
    for (const std::string& chunk : chunks) length += chunk.size();
    std::string text = "HTTP/1.1 " + std::to_string(status) + ' ' + reason(status) + "\r\n";
    if (!contentType.empty()) text += "Content-Type: " + contentType + "\r\n";
    if (kind != Kind::Stream) text += "Content-Length: " + std::to_string(length) + "\r\n";
    text += "Connection: close\r\n";
    // Added headers are appended and replace nothing: a name already written above appears twice.
    for (const auto& [name, value] : headers) {
        text += name;
        text += ": ";
        text += value;
        text += "\r\n";
    }
    return text + "\r\n";
}

}  // namespace tovo::test
