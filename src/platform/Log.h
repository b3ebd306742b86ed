// The platform log: one line per call on standard error, in the form
// "yyyy-MM-dd HH:mm:ss.SSS process[pid:tid] message"; tests capture the messages.
#pragma once

#include <initializer_list>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Text.h"

namespace platform {

// Writes one log line with the message.
void NSLog(std::string_view message);

// Formats with `format` and writes one log line.
void NSLog(std::string_view fmt, std::initializer_list<FormatArg> args);

// Sets the process name printed in log lines (the executable's name by default).
void setLogProcessName(std::string name);

// While alive, records every logged message (without the prefix), in order. Captures
// nest; the lines still go to standard error unless `quiet` is set.
class LogCapture {
  public:
    explicit LogCapture(bool quiet = true);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> lines() const;
    bool contains(std::string_view message) const;
    size_t count(std::string_view message) const;
    // Position of the first line equal to `message` at or after `from`, or -1.
    long indexOf(std::string_view message, size_t from = 0) const;
    void clear();

    void record(std::string_view message);
    bool quiet() const { return quiet_; }

  private:
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
    bool quiet_;
};

}  // namespace platform
