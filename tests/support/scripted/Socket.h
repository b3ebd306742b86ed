// Owning POSIX socket descriptors and the waits the scripted server needs on them.
// Every wait also watches a wake descriptor, so stopping the server ends it at once.
#pragma once

#include <chrono>
#include <string>
#include <string_view>

namespace tovo::test {

class FileDescriptor {
  public:
    FileDescriptor() = default;
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() { reset(); }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    FileDescriptor(FileDescriptor&& other) noexcept : fd_(other.release()) {}
    FileDescriptor& operator=(FileDescriptor&& other) noexcept;

    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    int release();
    void reset();

  private:
    int fd_ = -1;
};

enum class Readiness { Ready, Woken, TimedOut };

// Waits until `fd` can be read or `wake` is signalled; a negative timeout waits for ever.
Readiness waitReadable(int fd, int wake, std::chrono::milliseconds timeout);
// Sends everything; false when the peer went away.
bool sendAll(int fd, std::string_view bytes);
// A listening TCP socket on 127.0.0.1 with a free port; throws std::system_error.
FileDescriptor listenOnLoopback(int& port);
// A connected TCP socket to 127.0.0.1:port; throws std::system_error.
FileDescriptor connectToLoopback(int port);
// A loopback port that was free a moment ago and on which nothing listens: a connection to it
// is refused. Throws std::system_error.
int closedLoopbackPort();

}  // namespace tovo::test
