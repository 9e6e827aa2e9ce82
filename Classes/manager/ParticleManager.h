#pragma once
// The particle-effect definitions, read once from their files and handed out as copies. The
// colour files serve the cancellation bursts of the matching brick colours, the two skill
// files the skill effects. Callers make a quad particle system from the copy, place it, add
// it and let it remove itself when it has finished (createParticle does all but the adding).
//
// A process-wide instance made on first use; the files of the list are read then, so the
// welcome scene makes it early to put the reading cost on start-up. Main thread only.

#include "engine/resource/Plist.h"

#include <map>
#include <string>

namespace engine {
class ParticleSystemQuad;
}

class ParticleManager {
public:
    static ParticleManager* getInstance();
    // Deletes the instance; the next getInstance reads the files again. For tests.
    static void destroyInstance();

    // The particle file that bursts a brick of the colour (0..7); the sky-blue file for any
    // other colour, with a log line.
    static const char* getParticleFileByColor(int colorIndex);

    // A copy of the file's dictionary. A name not read yet is read now and kept; a file that
    // cannot be read gives an empty dictionary (a system made from it shows nothing).
    engine::PlistValue getValueMapByFileName(const std::string& fileName);
    // A particle system of the file, autoreleased, at the position, removing itself from its
    // parent when it has finished. Null only when the engine cannot make the node.
    engine::ParticleSystemQuad* createParticle(const std::string& fileName,
                                               float x, float y);

    // Whether the file's dictionary is held (read at creation or on a first request).
    bool isLoaded(const std::string& fileName) const { return dictionaries.count(fileName) != 0; }
    // How many files were read from disk so far (each at most once).
    int getFileReadCount() const { return fileReadCount; }

    ParticleManager(const ParticleManager&) = delete;
    ParticleManager& operator=(const ParticleManager&) = delete;

private:
    ParticleManager();
    const engine::PlistValue& load(const std::string& fileName);

    std::map<std::string, engine::PlistValue> dictionaries;
    int fileReadCount = 0;
};
