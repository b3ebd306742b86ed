// The one-line records the service writes to its log.
// Paths are kept as received, with anything unprintable escaped, so a line is always one line.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace standin {

// e.g. "GET /place/Norway/Troms/Troms%F8/Troms%F8/forecast.xml 200 10234"
std::string requestLogLine(std::string_view method, std::string_view target, int status,
                           std::size_t bytes);

// An answer given to a request that could not be read (400, 414): its request line as it
// came, without the line break; lineLength counts the whole line when requestLine holds only
// its start. e.g. "refused request line \"GET /a b HTTP/1.1\" 400 0"
std::string refusedRequestLogLine(std::string_view requestLine, std::size_t lineLength, int status,
                                  std::size_t bytes);

// A connection that ended before a whole request came, with the start of what did come.
// e.g. "connection from 127.0.0.1:40512 ended before a request"
std::string unansweredConnectionLogLine(std::string_view peer, std::string_view received,
                                        std::size_t receivedLength);

}  // namespace standin
