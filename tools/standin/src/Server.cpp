#include "standin/Server.h"

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "standin/ForecastRoute.h"
#include "standin/HomeRoute.h"
#include "standin/RequestLog.h"
#include "standin/Router.h"

namespace standin {

struct Server::Running {
    httplib::Server http;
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
    auto running = std::make_unique<Running>();
    httplib::Server& http = running->http;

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

    running->router.add(std::make_unique<HomeRoute>());
    running->router.add(
        std::make_unique<ForecastRoute>(config_.symbols, config_.places, config_.clock, baseUrl()));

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
        if (response.body.empty()) {
            const Reply reply = notFound();
            response.set_content(reply.body, reply.contentType.c_str());
        }
    });
    if (config_.log != nullptr) {
        std::ostream* log = config_.log;
        std::mutex* mutex = &running->logMutex;
        http.set_logger(
            [log, mutex](const httplib::Request& request, const httplib::Response& response) {
                const std::string line = requestLogLine(request.method, request.target,
                                                        response.status, response.body.size());
                const std::lock_guard lock(*mutex);
                *log << line << std::endl;
            });
    }
    // A client that keeps its connection open must not hold up stop() for long.
    http.set_keep_alive_timeout(1);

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
