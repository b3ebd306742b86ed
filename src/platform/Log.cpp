/*
 * Prints each message as one stamped line on standard error, after handing the bare message to the
 * live captures; a quiet capture suppresses the printing. One registry mutex guards both the
 * capture list and the process name, while each capture guards its own lines with a second mutex.
 * NSLog takes the registry lock first and a capture's lock inside it, so code that holds either
 * lock must not log.
 */
#include "platform/Log.h"

#include <unistd.h>

#include <sys/syscall.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>

namespace platform {

namespace {
std::mutex& registryMutex() {
    static std::mutex m;
    return m;
}
std::vector<LogCapture*>& captures() {
    static std::vector<LogCapture*> c;
    return c;
}
std::string& processName() {
    static std::string name = [] {
        char buf[256] = {0};
        // readlink adds no terminating zero, so the string is built from the returned length; a
        // failure gives -1 and leads to the fallback name.
        const ssize_t n = readlink("/proc/self/exe", buf, sizeof(buf) - 1);
        std::string path = n > 0 ? std::string(buf, static_cast<size_t>(n)) : "tovo";
        const auto slash = path.find_last_of('/');
        return slash == std::string::npos ? path : path.substr(slash + 1);
    }();
    return name;
}
}  // namespace

void setLogProcessName(std::string name) {
    std::lock_guard lock(registryMutex());
    processName() = std::move(name);
}

void NSLog(std::string_view message) {
    bool quiet = false;
    std::string prefix;
    {
        std::lock_guard lock(registryMutex());
        for (LogCapture* c : captures()) {
            c->record(message);
            // The loop doesn't stop at a quiet capture, because the ones after it must record the
            // message too.
            quiet = quiet || c->quiet();
        }
        if (quiet) return;
        const auto now = std::chrono::system_clock::now();
        const std::time_t t = std::chrono::system_clock::to_time_t(now);
        const auto ms =
            std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() %
            1000;
        std::tm local{};
        localtime_r(&t, &local);
        char stamp[64];
        std::strftime(stamp, sizeof(stamp), "%Y-%m-%d %H:%M:%S", &local);
        char head[384];
        std::snprintf(head, sizeof(head), "%s.%03d %s[%d:%lx] ", stamp, static_cast<int>(ms),
                      processName().c_str(), static_cast<int>(getpid()),
                      static_cast<unsigned long>(syscall(SYS_gettid)));
        prefix = head;
    }
    // From here on the registry lock is free; a single fwrite keeps lines from different threads
    // whole.
    std::string line = prefix;
    line.append(message);
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), stderr);
}

void NSLog(std::string_view fmt, std::initializer_list<FormatArg> args) {
    NSLog(format(fmt, args));
}

LogCapture::LogCapture(bool quiet) : quiet_(quiet) {
    std::lock_guard lock(registryMutex());
    captures().push_back(this);
}

// Waiting for the registry lock ensures that no NSLog is still recording into this capture when
// its members go away.
LogCapture::~LogCapture() {
    std::lock_guard lock(registryMutex());
    auto& c = captures();
    c.erase(std::remove(c.begin(), c.end(), this), c.end());
}

void LogCapture::record(std::string_view message) {
    std::lock_guard lock(mutex_);
    lines_.emplace_back(message);
}

std::vector<std::string> LogCapture::lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
}

// Leaves the locking to indexOf, since a std::mutex can't be locked twice by the same thread.
bool LogCapture::contains(std::string_view message) const {
    return indexOf(message) >= 0;
}

size_t LogCapture::count(std::string_view message) const {
    std::lock_guard lock(mutex_);
    return static_cast<size_t>(std::count(lines_.begin(), lines_.end(), message));
}

long LogCapture::indexOf(std::string_view message, size_t from) const {
    std::lock_guard lock(mutex_);
    for (size_t i = from; i < lines_.size(); ++i) {
        if (lines_[i] == message) return static_cast<long>(i);
    }
    return -1;
}

void LogCapture::clear() {
    std::lock_guard lock(mutex_);
    lines_.clear();
}

}  // namespace platform
