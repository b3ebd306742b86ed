/*
 * Runs one acceptor thread and one thread per connection; the latter reads a single request,
 * records it, picks its script, plays it and closes. Scripts, recorded requests, open connections
 * and the stopping and released flags are shared under one mutex, and a condition variable
 * announces new requests and changed flags. Waits on sockets end through the eventfd, waits for
 * time or release through the condition variable, and blocked sends through shutdown(), so stop()
 * has to use all three.
 */
#include "support/scripted/ScriptedServer.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <system_error>

namespace tovo::test {
namespace {

// Checked while the blank line is still missing, after whole reads, so the buffer can pass it by
// part of one read.
constexpr std::size_t kMaxHead = std::size_t{64} * 1024;
constexpr std::size_t kMaxBody = std::size_t{16} * 1024 * 1024;
// "HTTP/1.1 200 OK" and its CRLF take 17 bytes; the other 7 are "Content", the start of the next
// header.
constexpr std::size_t kHalfHeadersLength = 24;
constexpr std::size_t kStreamBlock = std::size_t{64} * 1024;
// A client that connects and then says nothing is waited for until stop().
constexpr std::chrono::milliseconds kForever{-1};

// A missing header, a value that does not start with a digit, or a number too large for size_t
// counts as no body. Larger bodies are read up to kMaxBody.
std::size_t contentLength(const RecordedRequest& request) {
    const auto value = request.header("Content-Length");
    std::size_t length = 0;
    if (!value) return 0;
    const auto [ptr, error] = std::from_chars(value->data(), value->data() + value->size(), length);
    return error == std::errc() ? std::min(length, kMaxBody) : 0;
}

}  // namespace

ScriptedServer::ScriptedServer()
    : listener_(listenOnLoopback(port_)),
      wake_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)),
      fallback_(std::make_shared<const Script>(
          Script::respond(404, "text/plain", "no script for this path\n"))) {
    if (!wake_.valid()) throw std::system_error(errno, std::generic_category(), "eventfd");
    // Started last, since the thread uses the other members at once; a throw above leaves no
    // thread to join.
    acceptor_ = std::thread([this] { acceptLoop(); });
}

ScriptedServer::~ScriptedServer() {
    stop();
}

std::string ScriptedServer::baseUrl() const {
    return "http://127.0.0.1:" + std::to_string(port_);
}

void ScriptedServer::script(const std::string& target, Script script) {
    scriptSequence(target, {std::move(script)});
}

void ScriptedServer::scriptSequence(const std::string& target, std::vector<Script> scripts) {
    std::vector<std::shared_ptr<const Script>> shared;
    shared.reserve(scripts.size());
    for (Script& script : scripts)
        shared.push_back(std::make_shared<const Script>(std::move(script)));
    const std::lock_guard lock(mutex_);
    // A connection still playing a replaced script keeps it alive through its own shared_ptr.
    scripts_[target] = std::move(shared);
}

void ScriptedServer::setFallback(Script script) {
    auto shared = std::make_shared<const Script>(std::move(script));
    const std::lock_guard lock(mutex_);
    fallback_ = std::move(shared);
}

std::vector<RecordedRequest> ScriptedServer::requests() const {
    const std::lock_guard lock(mutex_);
    return requests_;
}

bool ScriptedServer::waitForRequests(std::size_t count, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, timeout, [&] { return requests_.size() >= count; });
}

std::optional<RecordedRequest> ScriptedServer::waitForRequest(
    const std::string& target, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(mutex_);
    std::optional<RecordedRequest> found;
    // Searches from the oldest request at each wake-up, so a request that came before the call
    // counts too and the earliest match is returned.
    changed_.wait_for(lock, timeout, [&] {
        for (const RecordedRequest& request : requests_) {
            if (request.target == target || request.path() == target) {
                found = request;
                return true;
            }
        }
        return false;
    });
    return found;
}

void ScriptedServer::release() {
    {
        const std::lock_guard lock(mutex_);
        // Changed under the mutex so that a waiter between its check and its sleep cannot miss the
        // notification.
        released_ = true;
    }
    changed_.notify_all();
}

void ScriptedServer::stop() {
    {
        const std::lock_guard lock(mutex_);
        if (stopping_) return;
        stopping_ = true;
        const std::uint64_t one = 1;
        // The eventfd stays readable from now on, which ends every poll() at once.
        [[maybe_unused]] const auto written = ::write(wake_.get(), &one, sizeof one);
        // Unblocks a send() to a client that does not read.
        for (const int connection : openConnections_) ::shutdown(connection, SHUT_RDWR);
    }
    changed_.notify_all();
    // The mutex must be free here: connection threads take it in serve() to finish, and joining
    // them while holding it would deadlock.
    if (acceptor_.joinable()) acceptor_.join();
    // No thread is added once the acceptor has ended.
    for (std::thread& thread : connectionThreads_) {
        if (thread.joinable()) thread.join();
    }
    // Closed after the acceptor has ended, so acceptLoop() cannot poll a descriptor number that is
    // already reused.
    listener_.reset();
}

void ScriptedServer::acceptLoop() {
    while (waitReadable(listener_.get(), wake_.get(), kForever) == Readiness::Ready) {
        const int connection = ::accept4(listener_.get(), nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0) continue;
        const std::lock_guard lock(mutex_);
        // stop() sets the flag and walks openConnections_ under this same mutex: either it finds
        // the new connection there, or this check sees the flag.
        if (stopping_) {
            ::close(connection);
            break;
        }
        // Each write goes out at once: a head and the body after it never wait for an ack.
        const int on = 1;
        ::setsockopt(connection, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        openConnections_.insert(connection);
        connectionThreads_.emplace_back([this, connection] { serve(connection); });
    }
}

void ScriptedServer::serve(int connection) {
    if (auto request = readRequest(connection)) {
        std::shared_ptr<const Script> script;
        {
            const std::lock_guard lock(mutex_);
            // Recording and choosing share one lock, so a sequence is handed out in the order of
            // requests_. The request is visible to waiting tests before its answer is played.
            requests_.push_back(*request);
            script = nextScript(*request);
        }
        changed_.notify_all();
        play(connection, *script);
    }
    // Erasing and closing go together under the lock; otherwise stop() could shut down a number
    // the system has given to another socket.
    const std::lock_guard lock(mutex_);
    openConnections_.erase(connection);
    ::close(connection);
}

// Collects bytes until the blank line, parses the head once, then goes on until the announced body
// is complete. Gives nothing when the head is malformed or too long, the client closes early, or
// the server stops.
std::optional<RecordedRequest> ScriptedServer::readRequest(int connection) const {
    std::string received;
    std::array<char, 4096> buffer{};
    std::size_t headEnd = std::string::npos;
    std::optional<RecordedRequest> request;
    std::size_t wanted = 0;
    while (true) {
        if (headEnd == std::string::npos) {
            // Searches the whole buffer again, so a blank line split between two reads is found.
            headEnd = received.find("\r\n\r\n");
            if (headEnd != std::string::npos) {
                request = parseRequestHead(std::string_view(received).substr(0, headEnd));
                if (!request) return std::nullopt;
                // With the head ending at 60 and Content-Length: 5, 69 bytes are wanted and the
                // body starts at 64. Bytes beyond that are dropped.
                wanted = headEnd + 4 + contentLength(*request);
            } else if (received.size() > kMaxHead) {
                return std::nullopt;
            }
        }
        if (request && received.size() >= wanted) {
            request->body = received.substr(headEnd + 4, wanted - headEnd - 4);
            return request;
        }
        if (waitReadable(connection, wake_.get(), kForever) != Readiness::Ready) {
            return std::nullopt;
        }
        const ssize_t count = ::recv(connection, buffer.data(), buffer.size(), 0);
        if (count <= 0) return std::nullopt;
        received.append(buffer.data(), static_cast<std::size_t>(count));
    }
}

// The caller must hold mutex_. With scripts A and B the first request takes A and removes it; B is
// then the last and stays. An empty sequence leads to the fallback.
std::shared_ptr<const Script> ScriptedServer::nextScript(const RecordedRequest& request) {
    auto it = scripts_.find(request.target);
    if (it == scripts_.end()) it = scripts_.find(request.path());
    if (it == scripts_.end() || it->second.empty()) return fallback_;
    std::shared_ptr<const Script> script = it->second.front();
    if (it->second.size() > 1) it->second.erase(it->second.begin());
    return script;
}

void ScriptedServer::play(int connection, const Script& script) {
    // Comes before the choice of kind, so any script can be held.
    if (script.hold == Script::Hold::Answer && !waitForRelease()) return;
    switch (script.kind) {
        case Script::Kind::Respond: {
            if (!sendAll(connection, script.head())) break;
            if (script.hold == Script::Hold::Body && !waitForRelease()) break;
            // One stream on the wire all the same; sent from where it lies, never copied.
            for (const std::string& chunk : script.chunks) {
                if (!sendAll(connection, chunk)) break;
            }
            // Half-close so that the client reads everything before it sees the end.
            ::shutdown(connection, SHUT_WR);
            break;
        }
        case Script::Kind::Slow: {
            if (!sendAll(connection, script.head())) break;
            for (std::size_t i = 0; i < script.chunks.size(); ++i) {
                if (i > 0 && !pause(script.delay)) break;
                if (!sendAll(connection, script.chunks[i])) break;
            }
            ::shutdown(connection, SHUT_WR);
            break;
        }
        case Script::Kind::Stream: {
            if (!sendAll(connection, script.head())) break;
            const std::string block(kStreamBlock, 'x');
            std::optional<std::size_t> left = script.streamLength;
            while (!left || *left > 0) {
                // A length of 300000 goes out as four blocks of 65536 and a last one of 37856.
                const std::size_t n = left ? std::min(*left, block.size()) : block.size();
                // Fails once the client has gone or the server stops.
                if (!sendAll(connection, std::string_view(block).substr(0, n))) break;
                if (left) *left -= n;
            }
            ::shutdown(connection, SHUT_WR);
            break;
        }
        case Script::Kind::Raw:
            for (const std::string& chunk : script.chunks) sendAll(connection, chunk);
            ::shutdown(connection, SHUT_WR);
            break;
        case Script::Kind::Drop:
            break;
        case Script::Kind::DropInHeaders:
            sendAll(connection, script.head().substr(0, kHalfHeadersLength));
            break;
        case Script::Kind::Hang:
            // Returns when the server stops; serve() then closes the connection.
            pause(kForever);
            break;
    }
}

bool ScriptedServer::pause(std::chrono::milliseconds delay) {
    std::unique_lock lock(mutex_);
    if (delay.count() < 0) {
        changed_.wait(lock, [this] { return stopping_; });
        return false;
    }
    // The predicate makes notifications for other requests go back to sleep for the remaining
    // time.
    return !changed_.wait_for(lock, delay, [this] { return stopping_; });
}

bool ScriptedServer::waitForRelease() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return released_ || stopping_; });
    // Stopping wins over a release: a held answer is not sent once stop() has begun.
    return !stopping_;
}

}  // namespace tovo::test
