#pragma once
// Writes the particle files from assets/particles/particles.json, with their particle pictures
// beside them. Each file names its picture (found through the search paths) and also carries it
// inline as Base64 PNG, so a particle system can be made even when the picture file is missing.

#include <string>
#include <vector>

namespace assetgen {

// Writes Resources/res/particle/<name>.plist for every file of the list and the pictures
// particle/spark.png and particle/star.png. Fills written with the names (for the log).
bool writeParticleFiles(const std::string& listPath, const std::string& resourcesDir,
                        std::vector<std::string>& written);

} // namespace assetgen
