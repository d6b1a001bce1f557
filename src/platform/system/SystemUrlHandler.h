#pragma once
// Opens an address with the desktop's URL handler: "xdg-open", started directly (no shell, so
// nothing in the address is ever interpreted), for http and https addresses only.

#include <string>

namespace zindle {

class Application;

class SystemUrlHandler {
  public:
    /// Records the address with Application::OpenURL, then starts "xdg-open <url>" unless the
    /// application runs headless. An address whose scheme is not http or https is logged and
    /// not opened; where xdg-open is missing the address is logged for the user. Returns
    /// whether the address was handed on.
    static bool Open(Application& application, const std::string& url);
    /// Whether `url` starts with "http://" or "https://" (scheme in any case).
    static bool IsWebAddress(const std::string& url);
};

}  // namespace zindle
