// The start-only ad client: tells its ad network once per launch that the application has
// started. It sends one request in the background and uses nothing of the answer.
#pragma once

#include <string>

namespace adclients {

// The application setting that holds the start network's address (an absolute http or https
// address; the request's query is appended to it).
inline constexpr const char* kStartServerSetting = "adStartServer";

class StartClient {
  public:
    // Sends the start request carrying the application's identifier at that network and
    // returns at once. The answer, and any failure, are ignored.
    static void start(const std::string& applicationID);
};

}  // namespace adclients
