#include "standin/ConnectionServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>

#include "standin/RequestLog.h"

namespace standin {
namespace {

using std::chrono::milliseconds;
using std::chrono::steady_clock;

// How often a wait looks whether the server is stopping.
constexpr milliseconds kStopCheck{50};
// Bytes kept of a request's start for the log; the log shows 200 of them.
constexpr std::size_t kKeptBytes = 256;

bool stopping(const std::atomic<socket_t>& listener) {
    return listener == INVALID_SOCKET;
}

// Whether the socket has something to read (or has ended) within the time; false as soon as
// the server stops.
bool waitReadable(socket_t sock, milliseconds timeout, const std::atomic<socket_t>& listener) {
    const auto deadline = steady_clock::now() + timeout;
    while (!stopping(listener)) {
        const auto left = std::chrono::duration_cast<milliseconds>(deadline - steady_clock::now());
        if (left.count() <= 0) return false;
        pollfd entry{sock, POLLIN, 0};
        const int ready = ::poll(&entry, 1, static_cast<int>(std::min(left, kStopCheck).count()));
        if (ready > 0) return true;
        if (ready < 0 && errno != EINTR) return false;
    }
    return false;
}

// The address that getpeername or getsockname gives for the socket, as text and port.
void addressOf(socket_t sock, int (*get)(int, sockaddr*, socklen_t*), std::string& ip, int& port) {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    port = -1;
    if (get(sock, reinterpret_cast<sockaddr*>(&address), &length) != 0) return;
    std::array<char, INET6_ADDRSTRLEN> text{};
    if (address.ss_family == AF_INET) {
        const auto& in = reinterpret_cast<const sockaddr_in&>(address);
        ::inet_ntop(AF_INET, &in.sin_addr, text.data(), text.size());
        port = ntohs(in.sin_port);
    } else if (address.ss_family == AF_INET6) {
        const auto& in6 = reinterpret_cast<const sockaddr_in6&>(address);
        ::inet_ntop(AF_INET6, &in6.sin6_addr, text.data(), text.size());
        port = ntohs(in6.sin6_port);
    }
    ip = text.data();
}

// One connection as the library reads and writes it, buffered as the library's own stream is
// (it reads a request head a byte at a time). Remembers the start of the current request.
class ConnectionStream final : public httplib::Stream {
  public:
    ConnectionStream(socket_t sock, const ConnectionLimits& limits,
                     const std::atomic<socket_t>& listener)
        : sock_(sock), limits_(limits), listener_(listener) {}

    bool is_readable() const override {
        return next_ < filled_ || waitReadable(sock_, limits_.readTimeout, listener_);
    }

    bool is_writable() const override {
        pollfd entry{sock_, POLLOUT, 0};
        return ::poll(&entry, 1, static_cast<int>(limits_.writeTimeout.count())) > 0 &&
               (entry.revents & (POLLERR | POLLHUP)) == 0;
    }

    ssize_t read(char* ptr, size_t size) override {
        if (consumed_ >= limits_.requestBytes) return -1;
        size = std::min(size, limits_.requestBytes - consumed_);
        if (next_ == filled_) {
            if (!waitReadable(sock_, limits_.readTimeout, listener_)) return -1;
            const ssize_t got = ::recv(sock_, buffer_.data(), buffer_.size(), 0);
            if (got <= 0) return got;
            next_ = 0;
            filled_ = static_cast<std::size_t>(got);
        }
        const std::size_t n = std::min(size, filled_ - next_);
        std::copy_n(buffer_.begin() + static_cast<std::ptrdiff_t>(next_), n, ptr);
        remember({ptr, n});
        next_ += n;
        consumed_ += n;
        return static_cast<ssize_t>(n);
    }

    ssize_t write(const char* ptr, size_t size) override {
        if (!is_writable()) return -1;
        return ::send(sock_, ptr, size, MSG_NOSIGNAL);
    }

    void get_remote_ip_and_port(std::string& ip, int& port) const override {
        addressOf(sock_, ::getpeername, ip, port);
    }

    void get_local_ip_and_port(std::string& ip, int& port) const override {
        addressOf(sock_, ::getsockname, ip, port);
    }

    socket_t socket() const override { return sock_; }

    // A request is about to be read: what came of the previous one is forgotten.
    void startRequest() {
        consumed_ = 0;
        kept_.clear();
        lineLength_ = 0;
        lineEnded_ = false;
        crLast_ = false;
    }
    // Bytes the library took for the current request.
    std::size_t consumed() const { return consumed_; }
    // The start of them.
    const std::string& received() const { return kept_; }
    // The request line's length without its line break, and as much of it as was kept.
    std::size_t requestLineLength() const { return lineLength_ - (lineEnded_ && crLast_ ? 1 : 0); }
    std::string_view requestLine() const {
        return std::string_view(kept_).substr(0, requestLineLength());
    }

  private:
    void remember(std::string_view bytes) {
        kept_.append(bytes.substr(0, kKeptBytes - std::min(kKeptBytes, kept_.size())));
        for (const char c : bytes) {
            if (lineEnded_) break;
            lineEnded_ = c == '\n';
            if (lineEnded_) break;
            crLast_ = c == '\r';
            ++lineLength_;
        }
    }

    socket_t sock_;
    const ConnectionLimits& limits_;
    const std::atomic<socket_t>& listener_;
    std::array<char, 4096> buffer_{};
    std::size_t next_ = 0;
    std::size_t filled_ = 0;
    std::size_t consumed_ = 0;
    std::string kept_;
    std::size_t lineLength_ = 0;
    bool lineEnded_ = false;
    bool crLast_ = false;
};

// The request being answered on this thread, and what the connection's loop must know of
// the answer.
struct Exchange {
    const ConnectionStream* stream = nullptr;
    bool answered = false;
    // What follows on the connection cannot be taken for a request.
    bool endConnection = false;
};

thread_local Exchange* currentExchange = nullptr;

// A body was announced that the library did not read (it reads none for a GET).
bool bodyLeftUnread(const httplib::Request& request) {
    const std::string length = request.get_header_value("Content-Length");
    const bool announced = !length.empty() && length != "0";
    return request.body.empty() && (announced || request.has_header("Transfer-Encoding"));
}

}  // namespace

ConnectionServer::ConnectionServer(ConnectionLimits limits, LineLog log)
    : limits_(limits), log_(std::move(log)) {
    // Called before the answer is sent, so that a client that has its answer finds its line
    // in the log.
    set_post_routing_handler([this](const httplib::Request& request, httplib::Response& response) {
        Exchange* exchange = currentExchange;
        if (exchange == nullptr) return;
        exchange->answered = true;
        const int status = response.status;
        if (status == 400 || status == 414) {
            log_(refusedRequestLogLine(exchange->stream->requestLine(),
                                       exchange->stream->requestLineLength(), status,
                                       response.body.size()));
            exchange->endConnection = true;
        } else {
            log_(requestLogLine(request.method, request.target, status, response.body.size()));
            exchange->endConnection = status == 413 || bodyLeftUnread(request);
        }
    });
}

void ConnectionServer::widenBacklog() {
    // Listening again on a listening socket only changes the length of its queue.
    if (svr_sock_ != INVALID_SOCKET) ::listen(svr_sock_, SOMAXCONN);
}

bool ConnectionServer::process_and_close_socket(socket_t sock) {
    ConnectionStream stream(sock, limits_, svr_sock_);
    Exchange exchange;
    currentExchange = &exchange;
    bool served = false;
    bool kept = true;
    std::size_t left = keep_alive_max_count_;
    while (kept && left > 0 && waitReadable(sock, limits_.readTimeout, svr_sock_)) {
        stream.startRequest();
        exchange = {&stream};
        bool closed = false;
        kept = process_request(stream, left == 1, closed, nullptr) && !closed &&
               !exchange.endConnection;
        --left;
        if (!exchange.answered) break;
        served = true;
    }
    currentExchange = nullptr;
    if (!exchange.answered && (!served || stream.consumed() > 0)) {
        std::string ip;
        int port = -1;
        stream.get_remote_ip_and_port(ip, port);
        log_(unansweredConnectionLogLine(ip + ':' + std::to_string(port), stream.received(),
                                         stream.consumed()));
    }
    ::shutdown(sock, SHUT_RDWR);
    ::close(sock);
    return served;
}

}  // namespace standin
