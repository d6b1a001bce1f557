#pragma once
// The error of a scene file that cannot be read, built or written.

#include <stdexcept>
#include <string>

namespace zindle {

/// what() reads `<file>: object "<path>": <problem>`, or `<file>: <problem>` when the problem
/// concerns the whole file (e.g. malformed JSON). The player shows it and exits non-zero.
class SceneFileError : public std::runtime_error {
  public:
    SceneFileError(std::string file, std::string objectPath, std::string problem)
        : std::runtime_error(Compose(file, objectPath, problem)),
          file_(std::move(file)),
          objectPath_(std::move(objectPath)),
          problem_(std::move(problem)) {}

    /// The file's name as given to the loader (a path, or a label for in-memory documents).
    const std::string& File() const { return file_; }
    /// The object's path of names from the file's roots ("Canvas/UIRoot"); a nameless object
    /// shows as its index ("Canvas/[2]"); empty for whole-file problems.
    const std::string& ObjectPath() const { return objectPath_; }
    const std::string& Problem() const { return problem_; }

  private:
    static std::string Compose(const std::string& file, const std::string& objectPath,
                               const std::string& problem) {
        if (objectPath.empty()) return file + ": " + problem;
        return file + ": object \"" + objectPath + "\": " + problem;
    }

    std::string file_;
    std::string objectPath_;
    std::string problem_;
};

}  // namespace zindle
