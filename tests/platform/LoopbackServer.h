// A scripted HTTP/1.1 server on a free loopback port for the platform's network tests: each
// request's head is recorded and answered by the test's handler on a thread of its own.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace tovo_test {

// One accepted connection, as the handler sees it.
class Exchange {
  public:
    Exchange(int fd, std::string head, const std::atomic<bool>& stopping, std::mutex& m,
             std::condition_variable& cv)
        : fd_(fd), head_(std::move(head)), stopping_(stopping), mutex_(m), cv_(cv) {}

    const std::string& head() const { return head_; }
    // The request target exactly as it was sent.
    std::string target() const {
        const size_t a = head_.find(' ');
        const size_t b = head_.find(' ', a + 1);
        return head_.substr(a + 1, b - a - 1);
    }
    bool send(std::string_view bytes) const {
        while (!bytes.empty()) {
            const ssize_t n = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
            if (n <= 0) return false;
            bytes.remove_prefix(static_cast<size_t>(n));
        }
        return true;
    }
    // Blocks until `ready` holds or the server stops.
    void waitFor(const std::function<bool()>& ready) const {
        std::unique_lock<std::mutex> lock(mutex_);
        cv_.wait(lock, [&] { return stopping_.load() || ready(); });
    }

  private:
    int fd_;
    std::string head_;
    const std::atomic<bool>& stopping_;
    std::mutex& mutex_;
    std::condition_variable& cv_;
};

// A complete response with Connection: close.
inline std::string httpResponse(int status, std::string_view reason, std::string_view type,
                                std::string_view body, std::string_view extraHeaders = "") {
    return "HTTP/1.1 " + std::to_string(status) + " " + std::string(reason) +
           "\r\nContent-Type: " + std::string(type) +
           "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n" +
           std::string(extraHeaders) + "Connection: close\r\n\r\n" + std::string(body);
}

class LoopbackServer {
  public:
    using Handler = std::function<void(const Exchange&)>;

    explicit LoopbackServer(Handler handler) : handler_(std::move(handler)) {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        const int yes = 1;
        ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        ::listen(listener_, 16);
        socklen_t len = sizeof addr;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        acceptor_ = std::thread([this] { acceptLoop(); });
    }
    ~LoopbackServer() {
        {
            // Under the lock, so a handler between its check and its wait still hears it.
            std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
        }
        notify();
        acceptor_.join();
        for (auto& t : workers_) t.join();
        ::close(listener_);
    }
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    int port() const { return port_; }
    std::string url(std::string_view path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + std::string(path);
    }
    // Request heads received so far, in order of arrival.
    std::vector<std::string> heads() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return heads_;
    }
    // Wakes handlers waiting in Exchange::waitFor after the test changed what they wait on.
    void notify() { cv_.notify_all(); }
    std::mutex& mutex() const { return mutex_; }

    // A port on which nothing listens.
    static int closedPort() {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        socklen_t len = sizeof addr;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
        ::close(fd);
        return ntohs(addr.sin_port);
    }

  private:
    void acceptLoop() {
        while (!stopping_) {
            pollfd p{listener_, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            const int fd = ::accept(listener_, nullptr, nullptr);
            if (fd < 0) continue;
            workers_.emplace_back([this, fd] { serve(fd); });
        }
    }
    void serve(int fd) {
        std::string head;
        char buf[4096];
        while (head.find("\r\n\r\n") == std::string::npos && !stopping_) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
            if (n <= 0) break;
            head.append(buf, static_cast<size_t>(n));
        }
        if (head.find("\r\n\r\n") != std::string::npos) {
            {
                std::lock_guard<std::mutex> lock(mutex_);
                heads_.push_back(head);
            }
            handler_(Exchange(fd, head, stopping_, mutex_, cv_));
        }
        ::shutdown(fd, SHUT_RDWR);
        ::close(fd);
    }

    Handler handler_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    mutable std::mutex mutex_;
    std::condition_variable cv_;
    std::vector<std::string> heads_;
    std::thread acceptor_;
    std::vector<std::thread> workers_;  // touched by the acceptor only until it is joined
};

}  // namespace tovo_test
