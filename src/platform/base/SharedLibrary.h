#pragma once
// A shared library opened at run time. A dependency that only some runs use (web requests, the
// sound mixer) is opened on first use, so that a run without it maps none of it, nor the dozens
// of libraries it pulls in, and pays nothing for them at start.

#include <stdexcept>
#include <string>

namespace zindle {

/// Thrown when a library or one of its symbols cannot be found; what() names it and says why.
class SharedLibraryError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class SharedLibrary {
  public:
    /// Opens `soname` (such as "libcurl.so.4") through the loader's search path, or the file a
    /// path names; throws SharedLibraryError when it cannot be loaded.
    explicit SharedLibrary(std::string soname);
    /// Leaves the library mapped: threads and handlers it started may still run its code until
    /// the process ends.
    ~SharedLibrary() = default;
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;

    /// The function `name` of the library; throws SharedLibraryError when it has none.
    template <class Function>
    Function* Find(const char* name) const {
        return reinterpret_cast<Function*>(Address(name));
    }
    /// Fills `function` with the library's function `name` (its type from the pointer).
    template <class Function>
    void Bind(Function*& function, const char* name) const {
        function = Find<Function>(name);
    }

    /// The path of `file` in the folder of the running program, for modules built with it; the
    /// bare name (the loader's search) when the program's path cannot be read.
    static std::string BesideProgram(const std::string& file);

    const std::string& soname() const { return soname_; }

  private:
    void* Address(const char* name) const;

    std::string soname_;
    void* handle_ = nullptr;
};

}  // namespace zindle
