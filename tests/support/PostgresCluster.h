#pragma once
// A real PostgreSQL server for one test: a cluster made by initdb in a temporary folder and run
// by pg_ctl on a free loopback port, as an unprivileged user (the server refuses to run as
// root: when the tests run as root, the cluster belongs to "nobody").

#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/RunCommand.h"
#include "support/TempDir.h"

namespace tovrin::test {

class PostgresCluster {
  public:
    /// The folder of Debian's PostgreSQL programs (the newest version), when installed.
    static std::optional<std::filesystem::path> Programs() {
        std::vector<std::filesystem::path> found;
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator("/usr/lib/postgresql", error))
            if (std::filesystem::exists(entry.path() / "bin/initdb") &&
                std::filesystem::exists(entry.path() / "bin/pg_ctl"))
                found.push_back(entry.path() / "bin");
        if (found.empty()) return std::nullopt;
        std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
            return std::stoi(a.parent_path().filename()) < std::stoi(b.parent_path().filename());
        });
        return found.back();
    }
    static std::string NotInstalled() {
        return "PostgreSQL is not installed (no /usr/lib/postgresql/*/bin/initdb): the PostgreSQL "
               "store's tests are skipped; install the postgresql package (scripts/setup.sh "
               "does) to run them";
    }

    /// Starts a cluster; throws std::runtime_error with the server's log when it cannot.
    explicit PostgresCluster(const std::filesystem::path& programs) : programs_(programs) {
        if (::geteuid() == 0) {
            const passwd* user = ::getpwnam("nobody");
            if (user == nullptr) throw std::runtime_error("no user nobody to run PostgreSQL as");
            std::filesystem::permissions(folder_.Path(), std::filesystem::perms(0700));
            if (::chown(folder_.Str().c_str(), user->pw_uid, user->pw_gid) != 0)
                throw std::runtime_error("cannot give the cluster's folder to nobody");
            asUser_ = "runuser -u nobody -- ";
        }
        const auto made = Run("initdb", "-D " + Quoted(Data()) +
                                            " -N -A trust -U tovrin -E UTF8 --locale=C"
                                            " --no-instructions");
        if (made.exitCode != 0) throw std::runtime_error("initdb failed: " + made.out + made.err);
        // A free port is taken between finding it and binding it only by a race with another
        // test; a second port then serves.
        for (int attempt = 0; attempt < 3 && port_ == 0; ++attempt) {
            const int port = FreePort();
            if (StartOn(port)) port_ = port;
        }
        if (port_ == 0)
            throw std::runtime_error("PostgreSQL did not start: " + folder_.Read("server.log"));
    }
    ~PostgresCluster() { Run("pg_ctl", "-D " + Quoted(Data()) + " -m immediate -w stop"); }
    PostgresCluster(const PostgresCluster&) = delete;
    PostgresCluster& operator=(const PostgresCluster&) = delete;

    /// The server's --database for the cluster's default database.
    std::string Uri() const {
        return "postgresql://tovrin@127.0.0.1:" + std::to_string(port_) + "/postgres";
    }
    int Port() const { return port_; }
    /// Stops the server at once, as a crash would; Uri then refuses connections.
    void Halt() { Run("pg_ctl", "-D " + Quoted(Data()) + " -m immediate -w stop"); }
    /// Starts it again on its port after Halt.
    bool Restart() { return StartOn(port_); }

  private:
    bool StartOn(int port) const {
        return Run("pg_ctl",
                   "-D " + Quoted(Data()) + " -l " + Quoted(folder_.Str() + "/server.log") +
                       " -w -t 20 -o " +
                       Quoted("-c listen_addresses=127.0.0.1 -p " + std::to_string(port) + " -k " +
                              folder_.Str() + " -F -c max_connections=60 -c shared_buffers=16MB") +
                       " start")
                   .exitCode == 0;
    }
    std::string Data() const { return folder_.Str() + "/data"; }
    CommandResult Run(const std::string& program, const std::string& arguments) const {
        return RunCommand(asUser_ + Quoted((programs_ / program).string()) + " " + arguments);
    }
    static int FreePort() {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
        ::close(fd);
        return ntohs(address.sin_port);
    }

    std::filesystem::path programs_;
    TempDir folder_;
    std::string asUser_;
    int port_ = 0;
};

}  // namespace tovrin::test
