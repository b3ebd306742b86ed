// A bare HTTP client for tests that must control or see every byte on the wire:
// sends the bytes given and returns everything the server sent back until it closed.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "support/scripted/RecordedRequest.h"

namespace tovo::test {

struct RawResponse {
    int status = 0;
    HeaderList headers;
    std::string body;

    std::optional<std::string> header(std::string_view name) const {
        return findHeader(headers, name);
    }
};

// Throws std::system_error when it cannot connect.
std::string rawExchange(int port, std::string_view request);
// Everything that arrives on the connected socket until the peer closes it (or a receive
// time-out set on the socket ends the wait).
std::string receiveUntilClosed(int fd);
// Status line, headers and the bytes after the blank line; nothing when it is no HTTP answer.
std::optional<RawResponse> parseRawResponse(std::string_view bytes);

}  // namespace tovo::test
