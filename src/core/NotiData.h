#pragma once
// Records that cross from the worker thread: a notification record and a worker task.

#include <optional>
#include <string>
#include <vector>

namespace tovrin {

class NotiData {
  public:
    NotiData(std::string name, std::optional<std::string> param)
        : evName(std::move(name)), evParam(std::move(param)) {}

    std::string evName;
    std::optional<std::string> evParam;
};

class ThreadEvent {
  public:
    std::string Key;
    std::vector<std::string> evParams;
};

}  // namespace tovrin
