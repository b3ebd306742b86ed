/*
 * Wraps the POSIX socket calls that the server and its tests share. FileDescriptor owns one
 * descriptor and closes it when destroyed, so the functions that open sockets can throw halfway
 * without leaking. Opening reports failure by exception, while waiting and sending report it by
 * their result, because a vanished peer is an ordinary event there.
 */
#include "support/scripted/Socket.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <system_error>

namespace tovo::test {
namespace {

// Call it directly after the failed call, before anything else can change errno.
[[noreturn]] void fail(const char* what) {
    throw std::system_error(errno, std::generic_category(), what);
}

sockaddr_in loopback(int port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

}  // namespace

FileDescriptor& FileDescriptor::operator=(FileDescriptor&& other) noexcept {
    // Without this check a self-move would close the descriptor it should keep.
    if (this != &other) {
        reset();
        fd_ = other.release();
    }
    return *this;
}

int FileDescriptor::release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
}

void FileDescriptor::reset() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

Readiness waitReadable(int fd, int wake, std::chrono::milliseconds timeout) {
    std::array<pollfd, 2> fds{{{fd, POLLIN, 0}, {wake, POLLIN, 0}}};
    // A negative `wake` leaves the second entry out of the poll.
    const int count = wake >= 0 ? 2 : 1;
    while (true) {
        const int ready = ::poll(fds.data(), count, static_cast<int>(timeout.count()));
        // An interrupted wait starts again with the full timeout.
        if (ready < 0 && errno == EINTR) continue;
        // Reported as Woken so that callers give up instead of reading.
        if (ready < 0) return Readiness::Woken;
        if (ready == 0) return Readiness::TimedOut;
        // Looked at first, so a stop wins over data that is also waiting.
        if (count == 2 && (fds[1].revents & POLLIN) != 0) return Readiness::Woken;
        // Covers a hang-up or error on `fd` too; the recv() that follows shows which.
        return Readiness::Ready;
    }
}

bool sendAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        // MSG_NOSIGNAL turns a write to a closed peer into an error instead of a SIGPIPE that
        // would end the process. send() may take just a part, hence the loop.
        const ssize_t sent = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR) continue;
        if (sent <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(sent));
    }
    return true;
}

FileDescriptor listenOnLoopback(int& port) {
    FileDescriptor socket(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!socket.valid()) fail("socket");
    const int yes = 1;
    ::setsockopt(socket.get(), SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    // Port 0 lets the system pick a free one; getsockname() below reads which.
    sockaddr_in address = loopback(0);
    if (::bind(socket.get(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        fail("bind");
    }
    if (::listen(socket.get(), 64) != 0) fail("listen");
    socklen_t length = sizeof address;
    if (::getsockname(socket.get(), reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        fail("getsockname");
    }
    port = ntohs(address.sin_port);
    return socket;
}

FileDescriptor connectToLoopback(int port) {
    FileDescriptor socket(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!socket.valid()) fail("socket");
    sockaddr_in address = loopback(port);
    if (::connect(socket.get(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        fail("connect");
    }
    return socket;
}

int closedLoopbackPort() {
    int port = 0;
    // Closed again at once: from then on a connection there is refused.
    listenOnLoopback(port).reset();
    return port;
}

}  // namespace tovo::test
