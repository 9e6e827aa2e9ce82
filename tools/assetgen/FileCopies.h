#pragma once
// Files the generator copies rather than draws: the designer layouts (checked to be JSON
// layouts first, so a broken one stops the build instead of the game) and the font.

#include <string>
#include <vector>

namespace assetgen {

// Copies every "*.csb" of layoutDir into outDir; false when one is not a layout document.
bool copyLayouts(const std::string& layoutDir, const std::string& outDir, std::vector<std::string>& copied);

// Copies a file, creating nothing else; false (and a log line) on failure.
bool copyFile(const std::string& from, const std::string& to);

// Makes the folder and its parents.
bool makeFolders(const std::string& path);

} // namespace assetgen
