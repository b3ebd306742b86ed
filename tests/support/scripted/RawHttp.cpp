/*
 * Exchanges raw bytes with a loopback server and splits the answer into status, headers and body,
 * leaving the body exactly as received.
 */
#include "support/scripted/RawHttp.h"

#include <sys/socket.h>

#include <array>
#include <charconv>

#include "support/scripted/Socket.h"

namespace tovo::test {

std::string rawExchange(int port, std::string_view request) {
    const FileDescriptor socket = connectToLoopback(port);
    if (!sendAll(socket.get(), request)) return {};
    // Returns only once the peer closes or receiving fails, so the request must lead the server to
    // close the connection.
    return receiveUntilClosed(socket.get());
}

std::string receiveUntilClosed(int fd) {
    std::string received;
    std::array<char, 4096> buffer{};
    while (true) {
        const ssize_t count = ::recv(fd, buffer.data(), buffer.size(), 0);
        // Zero means the peer has closed, a negative count an error; both keep what came before.
        if (count <= 0) break;
        received.append(buffer.data(), static_cast<std::size_t>(count));
    }
    return received;
}

std::optional<RawResponse> parseRawResponse(std::string_view bytes) {
    const auto headEnd = bytes.find("\r\n\r\n");
    if (!bytes.starts_with("HTTP/") || headEnd == std::string_view::npos) return std::nullopt;
    const auto lineEnd = bytes.find("\r\n");
    const std::string_view statusLine = bytes.substr(0, lineEnd);
    const auto space = statusLine.find(' ');
    if (space == std::string_view::npos) return std::nullopt;
    // "HTTP/1.1 200 OK" gives "200".
    const std::string_view code = statusLine.substr(space + 1, 3);
    RawResponse response;
    const auto [ptr, error] =
        std::from_chars(code.data(), code.data() + code.size(), response.status);
    if (error != std::errc()) return std::nullopt;
    // Without header lines both searches stop at the same place, and the length below would wrap
    // round.
    if (lineEnd < headEnd)
        response.headers = parseHeaderLines(bytes.substr(lineEnd + 2, headEnd - lineEnd - 2));
    response.body = bytes.substr(headEnd + 4);
    return response;
}

}  // namespace tovo::test
