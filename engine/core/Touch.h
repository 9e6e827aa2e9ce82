#pragma once
// One finger on the screen, in design points (origin lower left). The dispatcher makes one
// Touch per began touch and updates it as the finger moves.

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace engine {

class Touch : public Ref {
public:
    Touch(int id, const Vec2& location);

    int getId() const { return id_; }
    const Vec2& getLocation() const { return location_; }
    // Where the finger was before the last move (the start location before any move).
    const Vec2& getPreviousLocation() const { return previousLocation_; }
    const Vec2& getStartLocation() const { return startLocation_; }
    // The last move: location minus previous location.
    Vec2 getDelta() const { return location_ - previousLocation_; }

    // Records a new location; the old one becomes the previous location.
    void moveTo(const Vec2& location);

private:
    int id_;
    Vec2 location_;
    Vec2 previousLocation_;
    Vec2 startLocation_;
};

} // namespace engine
