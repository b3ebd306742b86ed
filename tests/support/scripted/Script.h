// What the scripted server does with a request for one path: answer exact bytes, answer slowly,
// stream a made-up body of any length (or none), send raw bytes, drop the connection, hang
// until stopped, or hold the answer (or its body) until the test releases it. Built with the
// named constructors below.
#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tovo::test {

struct Script {
    enum class Kind { Respond, Slow, Stream, Raw, Drop, DropInHeaders, Hang };
    // What waits for ScriptedServer::release(): nothing, the whole answer, or the body.
    enum class Hold { Nothing, Answer, Body };

    Kind kind = Kind::Respond;
    int status = 200;
    // No Content-Type header when empty.
    std::string contentType;
    // The body, sent piece by piece with `delay` between pieces for Slow, at once otherwise.
    std::vector<std::string> chunks;
    std::chrono::milliseconds delay{0};
    std::vector<std::pair<std::string, std::string>> headers;
    Hold hold = Hold::Nothing;
    // Stream: the length of the made-up body; no end when absent.
    std::optional<std::size_t> streamLength;

    // Exactly these body bytes, with Content-Length and Connection: close.
    static Script respond(int status, std::string contentType, std::string body);
    // Headers at once, then the chunks with `delay` before each chunk after the first.
    static Script slow(int status, std::string contentType, std::vector<std::string> chunks,
                       std::chrono::milliseconds delay);
    // Headers without a Content-Length (add one with withHeader), then `length` bytes made up
    // on the fly as fast as the client takes them, or bytes until the client goes when there
    // is no length; the server holds only a small block of the body at any time.
    static Script stream(int status, std::string contentType, std::optional<std::size_t> length);
    // Exactly these bytes, whatever they claim (a Content-Length the body does not reach),
    // then the connection is closed.
    static Script raw(std::string bytes);
    // Reads the request and closes without sending a byte.
    static Script drop();
    // Sends the status line and half a header, then closes.
    static Script dropInHeaders();
    // Reads the request and sends nothing until the server stops.
    static Script hang();
    // `answer`, played only once the test has called ScriptedServer::release().
    static Script held(Script answer);
    // The head at once; the body only once the test has called ScriptedServer::release().
    static Script heldBody(int status, std::string contentType, std::string body);

    Script& withHeader(std::string name, std::string value);
    // The bytes before the body.
    std::string head() const;
};

}  // namespace tovo::test
