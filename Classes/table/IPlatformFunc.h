#pragma once
// What the table reader needs from its host: reading a whole file and writing a message.
// The app installs one object at start-up (CT::Util::s_PlatformFuncImpl); tests install their
// own to feed bytes and collect messages.

#include <cstddef>
#include <memory>
#include <string>

namespace CT {

class IPlatformFunc {
public:
    virtual ~IPlatformFunc() = default;
    // Writes one message of the reader.
    virtual void log(const char* text) = 0;
    // The whole content of the file at `path` in a new buffer that the caller owns, its length
    // in `size`; null with size 0 when the file cannot be read.
    virtual std::unique_ptr<unsigned char[]> getFileData(const std::string& path,
                                                         std::size_t& size) = 0;
};

} // namespace CT
