/*
 * Computes MD5 digests of a string or of a whole file read into memory in binary mode; a file that
 * cannot be opened or read throws std::runtime_error.
 */
#include <fstream>
#include <stdexcept>

#include "core/Util.h"
#include "platform/base/Digest.h"

namespace tovrin {

std::string Util::md5(const std::string& source) {
    return zindle::Md5Hex(source);
}

std::string Util::md5file(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("md5file() fail, error:cannot open " + file);
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    if (in.bad()) throw std::runtime_error("md5file() fail, error:cannot read " + file);
    return zindle::Md5Hex(bytes);
}

}  // namespace tovrin
