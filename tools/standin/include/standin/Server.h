// The stand-in forecast service on 127.0.0.1: serves its routes from a background thread
// until stopped. Tests run it in-process on a free port; tovo-standin runs it as a program.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "standin/ConnectionLimits.h"
#include "standin/Gazetteer.h"
#include "standin/HouseBanners.h"
#include "standin/PlaceDirectory.h"
#include "standin/SymbolTable.h"

namespace standin {

struct ServerConfig {
    SymbolTable symbols;
    PlaceDirectory places;
    // What the geocoder knows; empty, it finds nothing.
    Gazetteer gazetteer{};
    // Tests fix the time the forecasts are made for.
    std::function<std::chrono::system_clock::time_point()> clock = [] {
        return std::chrono::system_clock::now();
    };
    // One line per request and per connection that ended before one; nothing when null.
    std::ostream* log = nullptr;
    ConnectionLimits limits{};
    // Connections served at once.
    std::size_t workers = 128;
    // What the ad network serves in turn; with none it has no ad to show.
    std::vector<HouseBanner> banners{};
    // The application's rendered images the meteograms are drawn with (none when empty).
    std::filesystem::path art{};
};

class Server {
  public:
    explicit Server(ServerConfig config);
    ~Server();
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;
    Server(Server&&) = delete;
    Server& operator=(Server&&) = delete;

    // Binds 127.0.0.1:port, 0 for any free port, and returns the bound port.
    // Throws std::runtime_error when the port cannot be had or the server already runs.
    int start(int port);
    // Idempotent; returns once no request is being served any more.
    void stop();
    int port() const { return port_; }
    // "http://127.0.0.1:PORT/"
    std::string baseUrl() const;

  private:
    struct Running;

    ServerConfig config_;
    std::unique_ptr<Running> running_;
    int port_ = 0;
};

}  // namespace standin
