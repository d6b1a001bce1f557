#pragma once
// A shell command started for a test without waiting for it (environment settings and all), so
// the test can read what it prints, signal the program and wait for its end with a deadline.

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>

#include "support/RunCommand.h"
#include "support/TempDir.h"

extern char** environ;

namespace tovrin::test {

class BackgroundCommand {
  public:
    /// Starts `command` through the shell, which execs it, so the process is the program's.
    /// SIGINT and SIGTERM start with their default actions whatever this process has. Its
    /// output goes to files read by Out() and Err().
    explicit BackgroundCommand(const std::string& command) {
        const std::string script = "exec " + command + " >" + Quoted(OutFile()) + " 2>" +
                                   Quoted((scratch_.Path() / "err").string());
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        sigset_t defaults;
        sigemptyset(&defaults);
        sigaddset(&defaults, SIGINT);
        sigaddset(&defaults, SIGTERM);
        posix_spawnattr_setsigdefault(&attributes, &defaults);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
        const char* argv[] = {"sh", "-c", script.c_str(), nullptr};
        const int error = posix_spawn(&pid_, "/bin/sh", nullptr, &attributes,
                                      const_cast<char* const*>(argv), environ);
        posix_spawnattr_destroy(&attributes);
        if (error != 0) throw std::runtime_error("cannot start: " + command);
    }
    /// A program still running is killed, so a failing test leaves nothing behind.
    ~BackgroundCommand() {
        if (status_) return;
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    BackgroundCommand(const BackgroundCommand&) = delete;
    BackgroundCommand& operator=(const BackgroundCommand&) = delete;

    void Signal(int signal) const { kill(pid_, signal); }

    /// Waits up to `limit` for the end: the exit code, or 128 + the signal that killed it;
    /// nullopt while it still runs.
    std::optional<int> Wait(std::chrono::milliseconds limit) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (!status_) {
            int raw = 0;
            if (waitpid(pid_, &raw, WNOHANG) == pid_) {
                status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
            } else if (std::chrono::steady_clock::now() >= deadline) {
                break;
            } else {
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        }
        return status_;
    }

    std::string Out() const { return scratch_.Read("out"); }
    std::string Err() const { return scratch_.Read("err"); }

  private:
    std::string OutFile() const { return (scratch_.Path() / "out").string(); }

    TempDir scratch_;
    pid_t pid_ = -1;
    std::optional<int> status_;
};

}  // namespace tovrin::test
