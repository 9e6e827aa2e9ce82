/*
 * Keeps the pictures in the order they were added; names may repeat, and find then returns the
 * earliest.
 */
#include "ArtCatalog.h"

#include <utility>

namespace assetgen {

void ArtCatalog::add(std::string name, Sheet sheet, Picture picture, std::vector<std::string> looseFiles) {
    ArtPiece piece;
    piece.name = std::move(name);
    piece.sheet = sheet;
    piece.looseFiles = std::move(looseFiles);
    piece.picture = std::move(picture);
    pieces_.push_back(std::move(piece));
}

// The pointer goes into pieces_, so a later add may invalidate it.
const ArtPiece* ArtCatalog::find(const std::string& name) const {
    for (const auto& piece : pieces_) {
        if (piece.name == name) return &piece;
    }
    return nullptr;
}

} // namespace assetgen
