// A loopback HTTP server for tests of network code: answers each path as scripted, including
// the failures a real service shows, and records every request exactly as it arrived.
#pragma once

#include <chrono>
#include <condition_variable>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "support/scripted/RecordedRequest.h"
#include "support/scripted/Script.h"
#include "support/scripted/Socket.h"

namespace tovo::test {

class ScriptedServer {
  public:
    // Listens on 127.0.0.1 at a free port from construction on.
    ScriptedServer();
    ~ScriptedServer();
    ScriptedServer(const ScriptedServer&) = delete;
    ScriptedServer& operator=(const ScriptedServer&) = delete;
    ScriptedServer(ScriptedServer&&) = delete;
    ScriptedServer& operator=(ScriptedServer&&) = delete;

    int port() const { return port_; }
    // "http://127.0.0.1:PORT", no trailing slash.
    std::string baseUrl() const;

    // `target` is matched byte for byte against the request target, then against its path
    // without the query. Replaces what was scripted for it before.
    void script(const std::string& target, Script script);
    // Plays the scripts in order, one per request; the last one answers all later requests.
    void scriptSequence(const std::string& target, std::vector<Script> scripts);
    // For targets with no script; a 404 with a short text body unless set.
    void setFallback(Script script);

    std::vector<RecordedRequest> requests() const;
    // Bounded waits; false or nothing when the time ran out first.
    bool waitForRequests(std::size_t count,
                         std::chrono::milliseconds timeout = std::chrono::seconds(5)) const;
    std::optional<RecordedRequest> waitForRequest(
        const std::string& target,
        std::chrono::milliseconds timeout = std::chrono::seconds(5)) const;

    // Lets every held answer and body go, those waiting and those still to come.
    void release();

    // Ends every connection, hanging or not, and joins all threads. Idempotent.
    void stop();

  private:
    void acceptLoop();
    void serve(int connection);
    std::optional<RecordedRequest> readRequest(int connection) const;
    // Shared, not copied: a script may carry a body of many megabytes.
    std::shared_ptr<const Script> nextScript(const RecordedRequest& request);
    void play(int connection, const Script& script);
    // Sleeps for `delay` unless the server stops first; false when it stopped.
    bool pause(std::chrono::milliseconds delay);
    // Waits for release(); false when the server stopped first.
    bool waitForRelease();

    // Before listener_: listening sets it.
    int port_ = 0;
    FileDescriptor listener_;
    FileDescriptor wake_;

    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    bool stopping_ = false;
    bool released_ = false;
    std::map<std::string, std::vector<std::shared_ptr<const Script>>> scripts_;
    std::shared_ptr<const Script> fallback_;
    std::vector<RecordedRequest> requests_;
    std::set<int> openConnections_;
    std::list<std::thread> connectionThreads_;
    std::thread acceptor_;
};

}  // namespace tovo::test
