// The one-line record of a request that the service writes to its log.
// Paths are kept as received, with anything unprintable escaped, so a line is always one line.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace standin {

// e.g. "GET /place/Norway/Troms/Troms%F8/Troms%F8/forecast.xml 200 10234"
std::string requestLogLine(std::string_view method, std::string_view target, int status,
                           std::size_t bytes);

}  // namespace standin
