/*
 * Spawns a program directly, without a shell, and follows it by polling. The child writes its
 * standard error to a file, which AwaitErr rereads in full until a pattern shows, the child ends
 * or time runs out. Exited is where the end is noticed: it reaps the child and keeps the wait
 * status, which ExitCode decodes and the destructor consults.
 */
#pragma once
// A program started by a test, with its standard error in a file, that the test can signal
// and wait for; killed when the test ends early.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <optional>
#include <regex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace tovrin::test {

class ChildProcess {
  public:
    ChildProcess(const std::string& program, const std::vector<std::string>& arguments,
                 std::string errFile)
        : errFile_(std::move(errFile)) {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 2, errFile_.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0600);
        // Standard output is discarded, so only what goes to standard error can be awaited.
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        std::vector<char*> argv;
        // The pointers borrow from program and arguments, which outlive the spawn call;
        // posix_spawn does not search PATH, so program must be a path.
        argv.push_back(const_cast<char*>(program.c_str()));
        for (const auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        const int failed =
            posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (failed != 0) throw std::runtime_error("cannot start " + program);
    }
    ~ChildProcess() {
        // Once status_ is set the child has been reaped and its pid may belong to another process,
        // so it must not be killed here.
        if (pid_ > 0 && !status_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    std::string Err() const {
        std::ifstream in(errFile_);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    /// The first capture of `pattern` in the standard error once it shows, within `wait`.
    std::optional<std::string> AwaitErr(const std::string& pattern,
                                        std::chrono::milliseconds wait = std::chrono::seconds(10)) {
        const std::regex expression(pattern);
        const auto deadline = std::chrono::steady_clock::now() + wait;
        do {
            std::smatch match;
            const auto text = Err();
            // With "port (\d+)", the text "port 4711" gives "4711"; a pattern without a group
            // gives the whole match.
            if (std::regex_search(text, match, expression))
                return match.size() > 1 ? match[1].str() : match[0].str();
            if (Exited(std::chrono::milliseconds(0))) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        } while (std::chrono::steady_clock::now() < deadline);
        return std::nullopt;
    }
    void Signal(int signal) { ::kill(pid_, signal); }
    /// Whether it has exited within `wait`.
    bool Exited(std::chrono::milliseconds wait) {
        const auto deadline = std::chrono::steady_clock::now() + wait;
        for (;;) {
            if (status_) return true;
            int status = 0;
            // WNOHANG returns 0 while the child runs. Polling before checking the deadline means a
            // wait of 0 still looks once.
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                status_ = status;
                return true;
            }
            if (std::chrono::steady_clock::now() >= deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    /// The exit code after Exited; -1 when it ended by a signal.
    int ExitCode() const { return status_ && WIFEXITED(*status_) ? WEXITSTATUS(*status_) : -1; }

  private:
    pid_t pid_ = -1;
    std::string errFile_;
    // Raw waitpid status, empty until Exited has reaped the child; until then ExitCode also gives
    // -1.
    std::optional<int> status_;
};

}  // namespace tovrin::test
