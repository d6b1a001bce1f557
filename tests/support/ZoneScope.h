#pragma once
// Pins the process's local zone, given as a POSIX rule so that no zone database is needed, for
// the life of the scope.

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace tovrin::test {

class ZoneScope {
  public:
    explicit ZoneScope(const char* zone) {
        if (const char* old = std::getenv("TZ")) saved_ = old;
        setenv("TZ", zone, 1);
        tzset();
    }
    ~ZoneScope() {
        if (saved_) {
            setenv("TZ", saved_->c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }
    ZoneScope(const ZoneScope&) = delete;
    ZoneScope& operator=(const ZoneScope&) = delete;

  private:
    std::optional<std::string> saved_;
};

}  // namespace tovrin::test
