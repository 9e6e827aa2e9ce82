#pragma once
// A screenshot of what a player would see now: one frame of the running scene drawn by the
// offscreen backend (540 x 960), saved as DIR/NAME.png. `runFrame` runs that frame (the
// fixture's own step, so its clock moves as in every other frame). Programs that use it link
// engine_platform_offscreen.

#include "engine/core/Director.h"
#include "engine/platform/offscreen/OffscreenBackend.h"

#include <functional>
#include <string>

#include <sys/stat.h>

namespace testsupport {

inline std::string saveOffscreenScreenshot(const std::string& dir, const std::string& name,
                                           const std::function<void()>& runFrame) {
    ::mkdir(dir.c_str(), 0755);
    engine::OffscreenBackend backend;
    engine::BackendConfig config;
    backend.open(config);
    engine::Director* director = engine::Director::getInstance();
    director->setFrameDrawer(&backend);
    runFrame();
    director->setFrameDrawer(nullptr);
    const std::string path = dir + name + ".png";
    backend.saveFrame(path);
    backend.close();
    return path;
}

} // namespace testsupport
