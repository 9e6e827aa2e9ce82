#include "manager/ParticleManager.h"

#include "manager/GameState.h"
#include "manager/EffectFiles.h"

#include "engine/base/Log.h"
#include "engine/scene/ParticleSystemQuad.h"

#include <memory>

namespace {

// The folder of a file name, with its slash ("particle/"), where a particle file's picture
// may also lie.
std::string folderOf(const std::string& fileName) {
    const size_t slash = fileName.rfind('/');
    return slash == std::string::npos ? std::string() : fileName.substr(0, slash + 1);
}

} // namespace

ParticleManager* ParticleManager::getInstance() {
    return GameState::get().getOrMake<ParticleManager>(GameSlot::PARTICLES, [] { return std::unique_ptr<ParticleManager>(new ParticleManager()); });
}

void ParticleManager::destroyInstance() { GameState::get().reset(GameSlot::PARTICLES); }

const char* ParticleManager::getParticleFileByColor(int colorIndex) {
    const auto& bursts = effectfiles::COLOR_PARTICLES;
    if (colorIndex < 0 || colorIndex >= static_cast<int>(bursts.size())) {
        engine::log("ParticleManager: no burst for colour %d, using the sky-blue one", colorIndex);
        return bursts[0];
    }
    return bursts[static_cast<size_t>(colorIndex)];
}

ParticleManager::ParticleManager() {
    for (const char* file : effectfiles::PARTICLES) load(file);
}

const engine::PlistValue& ParticleManager::load(const std::string& fileName) {
    auto found = dictionaries.find(fileName);
    if (found != dictionaries.end()) return found->second;
    ++fileReadCount;
    // A file that cannot be read is logged by the reader and kept as the empty dictionary,
    // so it is not read again on every burst.
    return dictionaries.emplace(fileName, engine::loadPlistFile(fileName)).first->second;
}

engine::PlistValue ParticleManager::getValueMapByFileName(const std::string& fileName) {
    return load(fileName);
}

engine::ParticleSystemQuad* ParticleManager::createParticle(const std::string& fileName, float x,
                                                            float y) {
    engine::ParticleSystemQuad* system =
        engine::ParticleSystemQuad::create(load(fileName), folderOf(fileName));
    if (system == nullptr) {
        engine::log("ParticleManager: could not make the particle system of %s", fileName.c_str());
        return nullptr;
    }
    system->setPosition(x, y);
    system->setAutoRemoveOnFinish(true);
    return system;
}
