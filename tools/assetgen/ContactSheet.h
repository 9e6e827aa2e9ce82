#pragma once
// One review picture with every generated picture and animation frame, each in a cell on a
// checkerboard (so transparency shows) with its name and size underneath.

#include "ArtCatalog.h"

#include <string>

namespace assetgen {

bool writeContactSheet(const ArtCatalog& catalog, const std::string& path);

} // namespace assetgen
