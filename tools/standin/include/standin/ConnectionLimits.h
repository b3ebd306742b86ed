// How long the service waits for a client and how much one request may send, so that slow
// or greedy clients cannot tie it up.
#pragma once

#include <chrono>
#include <cstddef>

namespace standin {

struct ConnectionLimits {
    // Longest wait for the next bytes of a request, or for a request at all.
    std::chrono::milliseconds readTimeout{1000};
    std::chrono::milliseconds writeTimeout{5000};
    // Bytes read for one request, head and body: past them the request fails unanswered.
    std::size_t requestBytes = std::size_t{128} * 1024;
};

}  // namespace standin
