/*
 * Recognises picture formats by their leading signature and names the matching content type. Only
 * the signature is compared, so a truncated or damaged picture still gets its kind.
 */
#include "server/protocol/PictureKind.h"

namespace gameserver {

PictureKind sniffPicture(std::string_view bytes) {
    if (bytes.size() >= 3 && bytes.substr(0, 3) == std::string_view("\xFF\xD8\xFF", 3))
        return PictureKind::Jpeg;
    if (bytes.size() >= 8 && bytes.substr(0, 8) == std::string_view("\x89PNG\r\n\x1A\n", 8))
        return PictureKind::Png;
    if (bytes.size() >= 6 && (bytes.substr(0, 6) == "GIF87a" || bytes.substr(0, 6) == "GIF89a"))
        return PictureKind::Gif;
    return PictureKind::None;
}

const char* pictureContentType(PictureKind kind) {
    switch (kind) {
    case PictureKind::Jpeg:
        return "image/jpeg";
    case PictureKind::Png:
        return "image/png";
    case PictureKind::Gif:
        return "image/gif";
    case PictureKind::None:
        break;
    }
    // Shared by None and by a value outside the enum.
    return "application/octet-stream";
}

} // namespace gameserver
