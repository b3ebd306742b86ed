// A process killed at a random moment while it saves the recent places over and over: the file
// it leaves always loads, as the last list it finished saving or the one it was saving.
#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>

#include "places/SavedPlaces.h"
#include "platform/Log.h"
#include "platform/UserDefaults.h"
#include "savestream/SaveStream.h"
#include "support/TempFolder.h"

extern char** environ;

namespace {

// The save-stream process with its standard output on a pipe; killed and reaped at the end.
class SaveStream {
  public:
    explicit SaveStream(const std::string& configFolder) {
        int fds[2];
        if (pipe(fds) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e)
            if (std::string(*e).rfind("XDG_CONFIG_HOME=", 0) != 0) env.emplace_back(*e);
        env.push_back("XDG_CONFIG_HOME=" + configFolder);
        std::vector<char*> envp;
        envp.reserve(env.size() + 1);
        for (auto& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        char* argv[] = {const_cast<char*>(TOVO_SAVE_STREAM), nullptr};
        if (posix_spawn(&pid_, TOVO_SAVE_STREAM, &actions, nullptr, argv, envp.data()) != 0)
            pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        out_ = fds[0];
    }
    ~SaveStream() {
        kill();
        if (out_ >= 0) close(out_);
    }
    SaveStream(const SaveStream&) = delete;
    SaveStream& operator=(const SaveStream&) = delete;

    bool running() const { return pid_ > 0 && out_ >= 0; }

    // Reads the lines that arrive until `deadline` (or the end of the output).
    void readUntil(std::chrono::steady_clock::time_point deadline) {
        for (;;) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) return;
            pollfd p{out_, POLLIN, 0};
            if (poll(&p, 1, static_cast<int>(left.count())) <= 0) return;
            char buf[4096];
            const ssize_t n = read(out_, buf, sizeof buf);
            if (n <= 0) return;
            for (ssize_t i = 0; i < n; ++i) {
                if (buf[i] != '\n') {
                    partial_ += buf[i];
                    continue;
                }
                lines_.push_back(partial_);
                partial_.clear();
            }
        }
    }

    void kill() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
    }

    // After the kill: every line the process wrote before it died.
    void drain() { readUntil(std::chrono::steady_clock::now() + std::chrono::seconds(5)); }

    const std::vector<std::string>& lines() const { return lines_; }

  private:
    pid_t pid_ = -1;
    int out_ = -1;
    std::string partial_;
    std::vector<std::string> lines_;
};

bool sameList(const std::vector<aRecentObjectPtr>& a, const std::vector<aRecentObjectPtr>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i]->placeName() != b[i]->placeName() || a[i]->communeName() != b[i]->communeName() ||
            a[i]->xmlurl() != b[i]->xmlurl() || a[i]->countyName() != b[i]->countyName() ||
            a[i]->countryName() != b[i]->countryName() || a[i]->placetype() != b[i]->placetype())
            return false;
    }
    return true;
}

}  // namespace

TEST(SavedPlacesUnderKill, TheFileHoldsTheOldListOrTheNewOneNeverATornOne) {
    const unsigned seed = std::random_device{}();
    std::mt19937 random(seed);
    SCOPED_TRACE("seed " + std::to_string(seed));
    for (int round = 0; round < 25; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        tovo::test::TempFolder config;
        SaveStream stream(config.path().string());
        ASSERT_TRUE(stream.running());
        // Its first line names the file; each further line says one more save is done. The
        // kill comes after a random number of saves, at a random point of the next one.
        const size_t saves = std::uniform_int_distribution<size_t>(1, 15)(random);
        const auto start = std::chrono::steady_clock::now();
        while (stream.lines().size() < saves + 1 &&
               std::chrono::steady_clock::now() - start < std::chrono::seconds(30))
            stream.readUntil(std::chrono::steady_clock::now() + std::chrono::milliseconds(20));
        ASSERT_GE(stream.lines().size(), saves + 1);
        const auto perSave = (std::chrono::steady_clock::now() - start) / saves;
        const auto within = std::chrono::duration_cast<std::chrono::microseconds>(
            perSave * std::uniform_real_distribution<double>(0, 1)(random));
        stream.readUntil(std::chrono::steady_clock::now() + within);
        stream.kill();
        stream.drain();
        const std::string path = stream.lines().front();
        EXPECT_EQ(
            path,
            (config.path() / "saved_places_save_stream/saved_places_save_stream.plist").string());
        const long done = std::stol(stream.lines().back());  // the last save that returned

        platform::LogCapture log;
        platform::UserDefaults defaults(path);
        auto stored = unarchiveSavedList<aRecentObject>(defaults.objectForKey(kRecentPlacesKey));
        EXPECT_TRUE(log.lines().empty()) << log.lines().front();
        ASSERT_TRUE(stored) << "after save " << done;
        EXPECT_TRUE(sameList(*stored, streamList(done)) || sameList(*stored, streamList(done + 1)))
            << "after save " << done << " the file holds " << stored->size() << " places, from "
            << (stored->empty() ? "?" : *stored->front()->placeName());
    }
}
