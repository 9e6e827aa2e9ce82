#pragma once
// Packs pictures into one texture and writes the texture with its property list (the sprite
// atlas format of docs/asset-formats.md). Frames are never rotated. With trimming, the fully
// transparent border of each picture is left out of the texture and recorded in offset and
// sourceColorRect, so sparse animation frames take little room.

#include "ArtCatalog.h"

#include <string>
#include <vector>

namespace assetgen {

struct PackedFrame {
    const ArtPiece* piece = nullptr;
    PixelRect trimmed; // inside the untrimmed picture
    int x = 0;         // position in the texture
    int y = 0;
};

struct PackedAtlas {
    int width = 0;
    int height = 0;
    std::vector<PackedFrame> frames;
};

// Shelf packing by decreasing height into the narrowest power-of-two texture up to maxSide.
// False when the pictures do not fit.
bool packAtlas(const std::vector<const ArtPiece*>& pieces, bool trim, int maxSide, PackedAtlas& out);

// Writes plistPath and the texture beside it (textureName, relative to the plist's folder).
bool writeAtlas(const PackedAtlas& atlas, const std::string& plistPath, const std::string& texturePath,
                const std::string& textureName);

} // namespace assetgen
