#pragma once
// Where widgets find their pictures: a frame of the sprite-frame cache or a loose picture file.
// The preferred source is tried first and the other one after it, so designer layouts may name
// either ("btn.png" from an atlas, "on.png" as a file).

#include "engine/render/SpriteFrame.h"
#include "engine/ui/Widget.h"

#include <string>

namespace engine::ui {

// The frame of the name, or null (logged with the name) when neither source has it.
SpriteFrame* findPicture(const std::string& name, TextureResType preferred);

} // namespace engine::ui
