#pragma once
// The typical game screens built from the generated atlases, for the tests that compare the
// window path and the OpenGL ES renderer with the offscreen backend, and for the drawing
// benchmarks. The playing field: the playing field's background
// stretched over the whole design area, a grid of 88 bricks (8 columns, 11 rows, each drawn
// smaller than its picture), 30 cell signs on them, 20 labels, and 3 particle bursts that have
// run for a moment. Every piece is drawn scaled or turned somewhere, as in a real game.
//
// Usage: point the file services at the generated resources (useGeneratedResources), then make
// a TypicalScreen; its scene can be drawn by any backend. The scene does not move by itself: a
// frame drawn twice is the same picture.

#include "engine/base/RefPtr.h"
#include "engine/core/Scene.h"

#include <string>
#include <vector>

namespace screentest {

// Sets the resource root to the build tree's generated resources (the search paths the game
// uses) and loads both atlases. False, with a log line, when the atlases are missing.
bool useGeneratedResources(const std::string& resourceRoot);

struct TypicalScreen {
    TypicalScreen();
    engine::RefPtr<engine::Scene> scene;
    int quads = 0; // quads the scene makes, counted by a visit
};

// The background frame alone, stretched over a box of the size at the lower-left corner (the
// case SDL's software renderer sampled wrongly).
engine::RefPtr<engine::Scene> stretchedBackground(float width, float height);

// The end-of-game layout (its buttons, panels and texts, the result panel hidden) over a dark
// colour layer.
engine::RefPtr<engine::Scene> gameOverLayout();
// Three particle bursts, enlarged, a quarter of a second in and frozen, over a dark colour layer.
engine::RefPtr<engine::Scene> particleBursts();

// The screens the drawing paths are compared on, each with the name its pictures are saved under:
// the playing field, the end-of-game layout and the particle bursts.
struct NamedScreen {
    const char* name;
    engine::RefPtr<engine::Scene> (*make)();
};
const std::vector<NamedScreen>& typicalScreens();

} // namespace screentest
