#pragma once
// The numbered frames of the frame animations, drawn from the list in
// assets/animations/animations.json (name, frame count, frame size, drawing style).

#include "ArtCatalog.h"

#include <string>
#include <vector>

namespace assetgen {

struct AnimationRecipe {
    std::string name;
    int frames = 0;
    int width = 0;
    int height = 0;
    std::string style;
};

// Reads the list; false (and a log line) when the file is missing or malformed.
bool loadAnimationList(const std::string& path, std::vector<AnimationRecipe>& out);

// Frame i (1-based) of animation name: "name01.png" .. "name09.png", then "name10.png" on.
std::string animationFrameName(const std::string& name, int index);

// Draws every frame into the frame atlas; false when a style is unknown.
bool drawAnimations(ArtCatalog& catalog, const std::vector<AnimationRecipe>& recipes);

} // namespace assetgen
