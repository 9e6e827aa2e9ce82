/*
 * Walks a byte buffer forward, copying or skipping no more than what remains. The position never
 * passes the length, which keeps the unsigned subtraction in Remaining() from wrapping.
 */
#include "table/MemStream.h"

#include <algorithm>
#include <cstring>

namespace CT {

MemStream::MemStream(std::unique_ptr<unsigned char[]> buffer, std::size_t length)
    : MemStream(std::move(buffer), 0, length) {}

MemStream::MemStream(std::unique_ptr<unsigned char[]> buffer, std::size_t position,
                     std::size_t length)
    : owned_(std::move(buffer)), data_(owned_.get()), position_(0), length_(owned_ ? length : 0) {
    // Clamped in the body because position_ is declared before length_, so its initializer would
    // read a length not yet set.
    position_ = std::min(position, length_);
}

MemStream::MemStream(const unsigned char* data, std::size_t length)
    : data_(data), position_(0), length_(data != nullptr ? length : 0) {}

std::size_t MemStream::Read(void* destination, std::size_t offset, std::size_t count) {
    if (data_ == nullptr || destination == nullptr) return 0;
    // Only the source side is bounded; the destination must have room for offset + count bytes.
    const std::size_t copied = std::min(count, Remaining());
    if (copied > 0)
        std::memcpy(static_cast<unsigned char*>(destination) + offset, data_ + position_, copied);
    position_ += copied;
    return copied;
}

std::size_t MemStream::Write(const void*, std::size_t, std::size_t) {
    return 0;
}

std::size_t MemStream::Skip(std::size_t count) {
    const std::size_t moved = std::min(count, Remaining());
    position_ += moved;
    return moved;
}

} // namespace CT
