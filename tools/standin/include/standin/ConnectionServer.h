// The HTTP server under the stand-in: cpp-httplib's, with every connection read through a
// stream of our own that bounds a request, gives up on a silent client and logs what came.
#pragma once

#include <httplib.h>

#include <functional>
#include <string>

#include "standin/ConnectionLimits.h"

namespace standin {

class ConnectionServer final : public httplib::Server {
  public:
    // Called once per answered request and once per connection that ended before a whole
    // request, with a line of RequestLog.h.
    using LineLog = std::function<void(const std::string& line)>;

    ConnectionServer(ConnectionLimits limits, LineLog log);

    // Once bound: room for a burst of clients in the queue of connections not yet taken,
    // which the library makes only five long, so that no client waits for a retried connect.
    void widenBacklog();

  private:
    bool process_and_close_socket(socket_t sock) override;

    ConnectionLimits limits_;
    LineLog log_;
};

}  // namespace standin
