#include "standin/RequestLog.h"

#include "standin/TextCodec.h"

namespace standin {

std::string requestLogLine(std::string_view method, std::string_view target, int status,
                           std::size_t bytes) {
    return escapeForLog(method) + ' ' + escapeForLog(target) + ' ' + std::to_string(status) + ' ' +
           std::to_string(bytes);
}

}  // namespace standin
