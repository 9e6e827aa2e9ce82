// viewer: shows an atlas or a designer layout in a window, or draws it offscreen into a PNG.
// The quickest way to look at the game's assets and layouts:
//
//   viewer --resources build/Resources --layout GameOverLayer.csb
//   viewer --resources build/Resources --layout RankLayer.csb --png rank.png --tree
//   viewer --resources build/Resources --atlas plist/frame.plist --particle particle/red.plist

#include "ViewerOptions.h"
#include "ViewerScene.h"

#include "engine/core/Director.h"
#include "engine/base/Log.h"
#include "engine/platform/Runner.h"
#include "engine/platform/offscreen/OffscreenBackend.h"
#include "engine/platform/sdl/SdlBackend.h"
#include "engine/base/FileUtils.h"

#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

namespace {

int showScene(const viewer::ViewerOptions& options, engine::Backend& backend) {
    engine::BackendConfig config;
    config.title = options.layout.empty() ? "viewer" : "viewer: " + options.layout;
    config.width = options.width;
    config.height = options.height;
    if (!backend.open(config)) return 1;
    if (viewer::loadAtlases(options) == 0) {
        // Nothing to show but empty boxes: the resource folder is not the generated one.
        std::cerr << "viewer: no atlas frames under " << engine::FileUtils::getInstance().getDefaultResourceRootPath()
                  << " (run the asset generator first, or pass --resources)\n";
        backend.close();
        return 1;
    }
    engine::Scene* scene = viewer::buildViewerScene(options);
    if (scene == nullptr) {
        std::cerr << "viewer: " << options.layout << " could not be loaded\n";
        backend.close();
        return 1;
    }
    engine::Director* director = engine::Director::getInstance();
    director->runWithScene(scene);
    if (options.listTree) {
        for (const engine::Node* child : scene->getChildren()) viewer::printTree(child, std::cout);
    }
    int code = 0;
    if (auto* offscreen = dynamic_cast<engine::OffscreenBackend*>(&backend)) {
        engine::runFrames(backend, options.frames);
        if (!offscreen->saveFrame(options.png)) code = 1;
        else std::cout << "viewer: wrote " << options.png << '\n';
    } else {
        engine::runFrames(backend, -1);
    }
    director->end();
    director->mainLoop(0.0f);
    backend.close();
    return code;
}

} // namespace

int main(int argc, char** argv) {
    viewer::ViewerOptions options;
    std::string error;
    if (!viewer::parseViewerOptions(std::vector<std::string>(argv + 1, argv + argc), options, error)) {
        std::cerr << "viewer: " << error << '\n'
                  << viewer::viewerUsage();
        return 2;
    }
    if (options.help) {
        std::cout << viewer::viewerUsage();
        return 0;
    }
    engine::FileUtils& files = engine::FileUtils::getInstance();
    if (!options.resources.empty()) {
        // Relative roots are taken from the current folder, as a user typing the path means.
        std::string root = options.resources;
        if (!files.isAbsolutePath(root)) root = std::string(std::getenv("PWD") ? std::getenv("PWD") : ".") + "/" + root;
        files.setDefaultResourceRootPath(root);
    }
    files.setSearchPaths({"res", "data", "brick", "pic"});
    engine::Director::getInstance()->setDesignResolutionSize(540, 960, engine::ResolutionPolicy::EXACT_FIT);

    if (!options.png.empty()) {
        engine::OffscreenBackend backend;
        return showScene(options, backend);
    }
    if (!engine::SdlBackend::hasDisplay()) {
        std::cerr << "viewer: no display to open a window on (DISPLAY, WAYLAND_DISPLAY and SDL_VIDEODRIVER are unset).\n"
                     "  Draw the picture offscreen instead: add --png out.png\n";
        return 2;
    }
    engine::SdlBackend backend;
    return showScene(options, backend);
}
