#pragma once
// What a stored player picture is, told from its first bytes rather than from the upload's
// declared type (the game labels every part "Image/jpeg", whatever the file holds).

#include <string>
#include <string_view>

namespace gameserver {

enum class PictureKind { None,
                         Jpeg,
                         Png,
                         Gif };

// The kind of the bytes; None when they are no picture the game can show.
PictureKind sniffPicture(std::string_view bytes);
// The HTTP content type of a kind ("image/jpeg", ...); "application/octet-stream" for None.
const char* pictureContentType(PictureKind kind);

} // namespace gameserver
