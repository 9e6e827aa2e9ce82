// assetgen: draws, synthesises and copies every asset the game loads into a Resources folder.
//
//   assetgen --out DIR [--assets DIR] [--font FILE] [--fallback-font FILE] [--contact-sheet FILE.png] [--stamp FILE]
//       writes everything into DIR (the folders res/, brick/, pic/ of the search paths)
//   assetgen --contact-sheet FILE.png [--assets DIR]
//       only draws the pictures and writes the review sheet
//
// The output depends on nothing but the sources: no clock, no unseeded randomness.

#include "AnimationArt.h"
#include "ArtCatalog.h"
#include "AtlasPacker.h"
#include "ContactSheet.h"
#include "FileCopies.h"
#include "ParticleFiles.h"
#include "Sounds.h"
#include "engine/base/Log.h"
#include "engine/render/DefaultFont.h"

#include <algorithm>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#ifndef ASSETGEN_DEFAULT_ASSETS
// The build may define another folder; this fallback is relative to the working directory.
#define ASSETGEN_DEFAULT_ASSETS "assets"
#endif

namespace {

// An empty string means that the option was not given, and the steps that depend on it are
// skipped.
struct Options {
    std::string out;
    std::string assets = ASSETGEN_DEFAULT_ASSETS;
    std::string font;
    // The font for the glyphs the main font lacks (Chinese), shipped as "fonts/fallback.ttc".
    std::string fallbackFont;
    std::string contactSheet;
    std::string stamp;
};

// Reads options as name and value pairs and logs the reason before returning false. At least one
// of --out and --contact-sheet is needed, since otherwise there would be nothing to produce.
bool parseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Steps i onto the value, so the loop continues after it. It fails when the option is the
        // last argument.
        auto value = [&](std::string& target) {
            if (i + 1 >= argc) return false;
            target = argv[++i];
            return true;
        };
        bool ok;
        if (arg == "--out") ok = value(options.out);
        else if (arg == "--assets") ok = value(options.assets);
        else if (arg == "--font") ok = value(options.font);
        else if (arg == "--fallback-font") ok = value(options.fallbackFont);
        else if (arg == "--contact-sheet") ok = value(options.contactSheet);
        else if (arg == "--stamp") ok = value(options.stamp);
        else ok = false;
        if (!ok) {
            engine::log("assetgen: unknown or incomplete option %s", arg.c_str());
            return false;
        }
    }
    if (options.out.empty() && options.contactSheet.empty()) {
        engine::log("usage: assetgen --out DIR [--assets DIR] [--font FILE] [--fallback-font FILE] [--contact-sheet FILE.png] [--stamp FILE]");
        return false;
    }
    return true;
}

// Fills the catalogue that the sheets, loose files and contact sheet are then made from. The
// animations are drawn only if their list could be loaded.
bool drawAll(const Options& options, assetgen::ArtCatalog& catalog) {
    assetgen::drawBricks(catalog);
    assetgen::drawSigns(catalog);
    assetgen::drawInterface(catalog);
    assetgen::drawSkills(catalog);
    assetgen::drawHeads(catalog);
    assetgen::drawScreens(catalog);
    std::vector<assetgen::AnimationRecipe> animations;
    return assetgen::loadAnimationList(options.assets + "/animations/animations.json", animations) &&
           assetgen::drawAnimations(catalog, animations);
}

bool writeSheet(const assetgen::ArtCatalog& catalog, assetgen::Sheet sheet, bool trim, const std::string& plist,
                const std::string& texture, const std::string& textureName) {
    // These pointers refer to pieces inside the catalogue, which must stay alive and unchanged
    // until the atlas is written.
    std::vector<const assetgen::ArtPiece*> pieces;
    for (const auto& piece : catalog.pieces()) {
        if (piece.sheet == sheet) pieces.push_back(&piece);
    }
    assetgen::PackedAtlas atlas;
    return assetgen::packAtlas(pieces, trim, 4096, atlas) && assetgen::writeAtlas(atlas, plist, texture, textureName);
}

// Stops at the first failure and leaves what was already written in place. The folders must exist
// by then; main creates them.
bool writeResources(const Options& options, const assetgen::ArtCatalog& catalog) {
    const std::string& out = options.out;
    const std::string res = out + "/res";
    // Only the animation frames are packed with trimming.
    if (!writeSheet(catalog, assetgen::Sheet::Atlas, false, res + "/plist/atlas_0.plist",
                    res + "/plist/atlas_0.png", "atlas_0.png") ||
        !writeSheet(catalog, assetgen::Sheet::Frames, true, res + "/plist/frame.plist", res + "/plist/frame.png",
                    "frame.png") ||
        !writeSheet(catalog, assetgen::Sheet::SnsHeads, false, res + "/ui_facebook/snsHeads.plist",
                    res + "/ui_facebook/snsHeads.png", "snsHeads.png")) {
        return false;
    }
    // A piece may also be wanted as files of its own, besides its place in a sheet. Their paths
    // are relative to the output folder, not to res.
    for (const auto& piece : catalog.pieces()) {
        for (const auto& loose : piece.looseFiles) {
            if (!piece.picture.writePng(out + "/" + loose)) return false;
        }
    }
    std::vector<std::string> written;
    if (!assetgen::writeParticleFiles(options.assets + "/particles/particles.json", out, written)) return false;
    if (!assetgen::copyLayouts(options.assets + "/layouts", res, written)) return false;
    // Both fonts are optional. The main one is stored under the name the engine loads by default,
    // whatever the given file is called.
    if (!options.font.empty() && !assetgen::copyFile(options.font, res + "/" + engine::kDefaultFontFile)) return false;
    if (!options.fallbackFont.empty() && !assetgen::copyFile(options.fallbackFont, res + "/fonts/fallback.ttc"))
        return false;
    return true;
}

} // namespace

// Returns 2 for bad options, 1 when a step fails and 0 on success.
int main(int argc, char** argv) {
    Options options;
    if (!parseOptions(argc, argv, options)) return 2;

    bool soundsOk = true;
    std::thread sounds;
    if (!options.out.empty()) {
        for (const char* folder : {"/res/plist", "/res/particle", "/res/sound", "/res/fonts", "/res/ui_facebook",
                                   "/brick", "/pic", "/data"}) {
            // Done before the thread starts, both because the writers need the folders and because
            // leaving main with an unjoined thread would end the program abruptly.
            if (!assetgen::makeFolders(options.out + folder)) return 1;
        }
        // The sounds take longest; they are made on other cores while the pictures are drawn.
        const unsigned cores = std::max(2u, std::thread::hardware_concurrency());
        // The thread works on soundsOk and options by reference; both outlive it because it is
        // joined below. The core count is copied, since it ends with this block.
        sounds = std::thread([&soundsOk, &options, cores] {
            soundsOk = assetgen::writeSounds(options.out, cores - 1);
        });
    }

    assetgen::ArtCatalog catalog;
    bool ok = drawAll(options, catalog);
    // Without --out only the contact sheet is written.
    if (ok && !options.out.empty()) ok = writeResources(options, catalog);
    if (ok && !options.contactSheet.empty()) ok = assetgen::writeContactSheet(catalog, options.contactSheet);
    // Joined even when the drawing has failed. The result of the sounds may be read only after
    // this, as the thread writes it without a lock.
    if (sounds.joinable()) sounds.join();
    ok = ok && soundsOk;
    // Written last and only on full success, so the stamp's presence can stand for a finished run.
    if (ok && !options.stamp.empty()) {
        std::ofstream stamp(options.stamp);
        stamp << "assets written\n";
    }
    if (!ok) engine::log("assetgen: failed");
    return ok ? 0 : 1;
}
