#pragma once
// Drives the Director's frames through a backend: in real time for a window (the frame interval
// the Director asks for, or the display's refresh with vsync), with a fixed step for offscreen
// and null backends, so a test or a screenshot run is the same on every machine.
//
// Usage (the desktop app):
//     SdlBackend backend;
//     return engine::runApplication(backend, config, &app, {});
// Usage (a test): open the backend, then engine::runFrames(backend, 30) steps 30 frames of 1/60 s.

#include "engine/platform/Backend.h"

#include <functional>

namespace engine {

class Application;

struct RunOptions {
    // The step of fixed-step backends; real-time backends measure it unless fixedStep is set.
    float fixedDelta = 1.0f / 60.0f;
    // Stop after this many frames (negative: until the user quits or the Director ends).
    long maxFrames = -1;
    // A window too runs every frame with fixedDelta (still paced by the frame interval), so a
    // game on a frame clock plays the same as offscreen: recordings, fixed seeds.
    bool fixedStep = false;
    // Called before each frame, after the backend's events and before the Director's frame:
    // programmatic touches, a frame clock's step.
    std::function<void()> beforeFrame;
};

// Opens the backend, makes it the frame drawer, calls the application's launch hook, runs frames
// until the window closes, the Director ends or maxFrames is reached, then takes the scene down
// and closes the backend. Returns the process exit code (0, or 1 when opening or launching
// failed).
int runApplication(Backend& backend, const BackendConfig& config, Application* application, const RunOptions& options);

// Runs frames on an opened backend (installed as the frame drawer for the duration): events,
// then Director::mainLoop. Returns the number of frames run; stops early when the user quits.
long runFrames(Backend& backend, long frames, float fixedDelta = 1.0f / 60.0f);
// The same with the options' frame count, step and hooks.
long runFrames(Backend& backend, const RunOptions& options);

} // namespace engine
