#pragma once
// The particle effect node: runs a ParticleEmitter every frame and draws each particle as a
// textured, coloured square of its size, turned by its spin, centred on it.
//
// Usage (a burst where two bricks cancelled):
//     auto* burst = ParticleSystemQuad::create(ParticleManager::getInstance()->getValueMapByFileName(f));
//     burst->setPosition(centre);
//     burst->setAutoRemoveOnFinish(true);
//     layer->addChild(burst, 20);
// The picture is textureFileName (through the search paths, or beside the particle file), else
// the Base64 textureImageData embedded in the file; with neither, the particles are plain
// coloured squares (logged). A dictionary without particles makes a system that shows nothing
// and finishes at once.
//
// Reference counted; `create` hands out autoreleased systems. Main thread only.

#include "engine/base/RefPtr.h"
#include "engine/render/BlendFunc.h"
#include "engine/render/RenderVertex.h"
#include "engine/render/Texture2D.h"
#include "engine/core/Node.h"
#include "engine/scene/ParticleSystem.h"

#include <string>
#include <vector>

namespace engine {

class PlistValue;

class ParticleSystemQuad : public Node {
public:
    using PositionType = ParticleEmitter::PositionType;

    // From a particle file on the search paths; null (logged) when it cannot be read.
    static ParticleSystemQuad* create(const std::string& plistFile);
    // From a particle dictionary already read; textureFolder is where a relative texture name
    // is also looked for (the folder of the file it came from, ending with '/', or empty).
    static ParticleSystemQuad* create(const PlistValue& dictionary, const std::string& textureFolder = "");
    bool init(const PlistValue& dictionary, const std::string& textureFolder);
    using Node::init;

    // When set, the system removes itself from its parent once it has finished.
    void setAutoRemoveOnFinish(bool autoRemove) { autoRemoveOnFinish_ = autoRemove; }
    bool isAutoRemoveOnFinish() const { return autoRemoveOnFinish_; }

    void stopSystem() { emitter_.stopSystem(); }
    void resetSystem() { emitter_.resetSystem(); }
    bool isActive() const { return emitter_.isActive(); }
    bool isFinished() const { return emitter_.isFinished(); }
    size_t getParticleCount() const { return emitter_.particles().size(); }
    void setPositionType(PositionType type) { emitter_.setPositionType(type); }
    PositionType getPositionType() const { return emitter_.positionType(); }
    const ParticleEmitter& getEmitter() const { return emitter_; }

    void setTexture(Texture2D* texture) { texture_ = texture; }
    Texture2D* getTexture() const { return texture_.get(); }
    void setBlendFunc(const BlendFunc& blend) { blend_ = blend; }
    const BlendFunc& getBlendFunc() const { return blend_; }

    void update(float dt) override;
    void draw(Renderer* renderer, const AffineTransform& nodeToWorld) override;

protected:
    ParticleSystemQuad() = default;
    template <class T, class... Args>
    friend T* createAutoreleased(Args&&... args);

private:
    void loadTexture(const ParticleSettings& settings, const std::string& textureFolder);

    ParticleEmitter emitter_;
    RefPtr<Texture2D> texture_;
    BlendFunc blend_;
    bool autoRemoveOnFinish_ = false;
    std::vector<RenderVertex> vertices_;
    std::vector<uint32_t> indices_;
};

} // namespace engine
