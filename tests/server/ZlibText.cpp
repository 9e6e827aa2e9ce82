#include "ZlibText.h"

#include <zlib.h>

namespace servertest {

std::string zlibCompressed(const std::string& text, int level) {
    uLongf size = compressBound(static_cast<uLong>(text.size()));
    std::string out(size, '\0');
    if (compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(text.data()),
                  static_cast<uLong>(text.size()), level) != Z_OK)
        return {};
    out.resize(size);
    return out;
}

} // namespace servertest
