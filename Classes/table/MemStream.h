#pragma once
// A byte buffer with a read position, for decoding table files. It either owns its buffer
// (loaded files; freed with the stream) or reads one that the caller keeps alive.

#include <cstddef>
#include <memory>

namespace CT {

class MemStream {
public:
    // Owns `buffer` of `length` bytes; reading starts at 0.
    MemStream(std::unique_ptr<unsigned char[]> buffer, std::size_t length);
    // Owns `buffer`; reading starts at `position` (clamped to the length).
    MemStream(std::unique_ptr<unsigned char[]> buffer, std::size_t position, std::size_t length);
    // Reads bytes the caller keeps alive for the stream's lifetime.
    MemStream(const unsigned char* data, std::size_t length);

    MemStream(const MemStream&) = delete;
    MemStream& operator=(const MemStream&) = delete;

    // Copies up to `count` bytes from the position into destination + offset, stops at the
    // length, advances the position and returns the bytes copied (0 without buffer or
    // destination).
    std::size_t Read(void* destination, std::size_t offset, std::size_t count);
    // The stream is read-only: writes change nothing and return 0.
    std::size_t Write(const void* source, std::size_t offset, std::size_t count);

    std::size_t Pos() const { return position_; }
    std::size_t Length() const { return length_; }
    std::size_t Remaining() const { return length_ - position_; }
    // The bytes at the position (Remaining() of them), for decoders that look before reading.
    const unsigned char* Current() const { return data_ + position_; }
    // Moves the position forward by up to `count` bytes; returns how far it moved.
    std::size_t Skip(std::size_t count);

private:
    std::unique_ptr<unsigned char[]> owned_;
    const unsigned char* data_;
    std::size_t position_;
    std::size_t length_;
};

} // namespace CT
