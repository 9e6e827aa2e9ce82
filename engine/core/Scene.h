#pragma once
// A scene: the root of one screen's node tree, run by the Director one at a time. It is as big
// as the design area and positioned by its lower-left corner.

#include "engine/core/Node.h"

namespace engine {

class Scene : public Node {
public:
    ENGINE_CREATE_FUNC(Scene)
    bool init() override;
};

} // namespace engine
