/*
 * Checks the scheme, records the address with the application, and only then starts a child
 * process and waits for it. The address travels as a single argument.
 */
#include "platform/system/SystemUrlHandler.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>

#include "platform/base/Log.h"
#include "platform/system/Application.h"

extern char** environ;

namespace zindle {

bool SystemUrlHandler::IsWebAddress(const std::string& url) {
    std::string head = url.substr(0, 8);
    std::transform(head.begin(), head.end(), head.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return head.starts_with("http://") || head.starts_with("https://");
}

bool SystemUrlHandler::Open(Application& application, const std::string& url) {
    if (!IsWebAddress(url)) {
        Log::Warning("not opening an address that is not http or https: " + url);
        return false;
    }
    application.OpenURL(url);
    if (application.isBatchMode()) return true;
    std::string program = "xdg-open";
    // argv needs writable char pointers, hence the local copies, which outlive the call.
    std::string argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t child = 0;
    // posix_spawnp returns the error number itself, so errno is not consulted.
    const int error = ::posix_spawnp(&child, "xdg-open", nullptr, nullptr, argv, environ);
    if (error != 0) {
        Log::Warning("xdg-open cannot be started (" + std::string(std::strerror(error)) +
                     "); open this address yourself: " + url);
        return false;
    }
    // xdg-open hands the address to the browser and exits at once.
    int status = 0;
    ::waitpid(child, &status, 0);
    return true;
}

}  // namespace zindle
