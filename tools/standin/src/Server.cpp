#include "standin/Server.h"

#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "standin/AdRoute.h"
#include "standin/ConnectionServer.h"
#include "standin/ExtremesRoute.h"
#include "standin/ForecastRoute.h"
#include "standin/GeocodingRoute.h"
#include "standin/HomeRoute.h"
#include "standin/MeteogramRoute.h"
#include "standin/Router.h"

namespace standin {

namespace {

// Bodies are never needed: the service answers GET. A few over-long headers still fit.
constexpr std::size_t kPayloadLimit = std::size_t{64} * 1024;

}  // namespace

struct Server::Running {
    Running(const ConnectionLimits& limits, std::ostream* log)
        : http(limits, [this, log](const std::string& line) {
              if (log == nullptr) return;
              const std::lock_guard lock(logMutex);
              *log << line << std::endl;
          }) {}

    ConnectionServer http;
    Router router;
    std::thread thread;
    std::atomic<bool> finished{false};
    std::mutex logMutex;
};

Server::Server(ServerConfig config) : config_(std::move(config)) {}

Server::~Server() {
    stop();
}

std::string Server::baseUrl() const {
    return "http://127.0.0.1:" + std::to_string(port_) + "/";
}

int Server::start(int port) {
    if (running_) throw std::runtime_error("the stand-in is already running");
    auto running = std::make_unique<Running>(config_.limits, config_.log);
    httplib::Server& http = running->http;
    // Each connection holds a worker while it waits for its request (at most the read
    // time-out): enough of them that a handful of stalled clients cannot queue a real one.
    http.new_task_queue = [workers = config_.workers] {
        return std::make_unique<httplib::ThreadPool>(workers).release();
    };
    http.set_payload_max_length(kPayloadLimit);
    // What the answers tell clients of the idle connections the read time-out ends.
    http.set_keep_alive_timeout(std::max<time_t>(
        1, std::chrono::duration_cast<std::chrono::seconds>(config_.limits.readTimeout).count()));

    // The library's default also sets SO_REUSEPORT, which would let a second stand-in share
    // the port silently; a taken port must be an error.
    http.set_socket_options([](socket_t socket) {
        const int yes = 1;
        ::setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });
    const int bound = port == 0 ? http.bind_to_any_port("127.0.0.1")
                                : (http.bind_to_port("127.0.0.1", port) ? port : -1);
    if (bound <= 0) {
        throw std::runtime_error("cannot listen on 127.0.0.1:" + std::to_string(port));
    }
    port_ = bound;
    running->http.widenBacklog();

    running->router.add(std::make_unique<HomeRoute>());
    running->router.add(
        std::make_unique<ForecastRoute>(config_.symbols, config_.places, config_.clock, baseUrl()));
    running->router.add(std::make_unique<AdRoute>(config_.banners, baseUrl()));
    running->router.add(std::make_unique<GeocodingRoute>(config_.gazetteer));
    running->router.add(std::make_unique<MeteogramRoute>(
        config_.symbols, config_.places, config_.clock,
        config_.art.empty() ? MeteogramArt() : MeteogramArt::load(config_.art, config_.symbols)));
    running->router.add(
        std::make_unique<ExtremesRoute>(config_.symbols, config_.places, config_.clock));

    // Route on the target as sent: the library's decoded path has lost the escapes that tell
    // ISO-8859-1 from UTF-8 names.
    const Router& router = running->router;
    http.Get(R"([\s\S]*)", [&router](const httplib::Request& request, httplib::Response& response) {
        RouteRequest routed;
        routed.method = request.method == "HEAD" ? "GET" : request.method;
        const auto query = request.target.find('?');
        routed.rawPath = request.target.substr(0, query);
        if (query != std::string::npos) routed.query = request.target.substr(query + 1);
        const Reply reply = router.dispatch(routed);
        response.status = reply.status;
        response.set_content(reply.body, reply.contentType.c_str());
    });
    http.set_error_handler([](const httplib::Request& /*request*/, httplib::Response& response) {
        // The connection ends after an answer to a request that could not be read.
        if (response.status != 404) response.set_header("Connection", "close");
        if (!response.body.empty()) return;
        const Reply reply = response.status == 404
                                ? notFound()
                                : Reply{response.status, "text/plain; charset=utf-8",
                                        "The stand-in cannot answer this request.\n"};
        response.set_content(reply.body, reply.contentType.c_str());
    });
    std::atomic<bool>& finished = running->finished;
    running->thread = std::thread([&http, &finished] {
        http.listen_after_bind();
        finished = true;
    });
    // The library ignores stop() until its loop runs: wait for it, or a stop() right after
    // start() would leave the loop running for ever.
    while (!http.is_running() && !finished)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (!http.is_running()) {
        running->thread.join();
        throw std::runtime_error("cannot serve on 127.0.0.1:" + std::to_string(port_));
    }
    running_ = std::move(running);
    return port_;
}

void Server::stop() {
    if (!running_) return;
    running_->http.stop();
    if (running_->thread.joinable()) running_->thread.join();
    running_.reset();
}

}  // namespace standin
