#include "platform/base/SharedLibrary.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>

namespace zindle {

namespace {

std::string LoaderError() {
    const char* text = dlerror();
    return text ? text : "unknown error";
}

}  // namespace

SharedLibrary::SharedLibrary(std::string soname) : soname_(std::move(soname)) {
    // Bound lazily, as linked libraries are: binding all of a library's calls (and its
    // dependencies') at once cost a millisecond and a megabyte of touched pages for calls that
    // never run. Local, so its names do not join the process's scope.
    handle_ = dlopen(soname_.c_str(), RTLD_LAZY | RTLD_LOCAL);
    if (!handle_) throw SharedLibraryError("cannot load " + soname_ + ": " + LoaderError());
}

std::string SharedLibrary::BesideProgram(const std::string& file) {
    std::error_code error;
    std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return file;
    return (program.parent_path() / file).string();
}

void* SharedLibrary::Address(const char* name) const {
    dlerror();
    void* address = dlsym(handle_, name);
    if (!address) {
        throw SharedLibraryError("cannot find " + std::string(name) + " in " + soname_ + ": " +
                                 LoaderError());
    }
    return address;
}

}  // namespace zindle
