#pragma once
// Every generated picture with its name and where it goes: into one of the three atlases, and
// as loose files on the search path where the game loads it by file name.

#include "Picture.h"

#include <string>
#include <vector>

namespace assetgen {

enum class Sheet {
    Atlas,    // "plist/atlas_0.plist": bricks, signs, buttons, icons, panels
    Frames,   // "plist/frame.plist": the numbered frames of every animation
    SnsHeads, // "ui_facebook/snsHeads.plist": the built-in head pictures
    Loose,    // only loose files
};

struct ArtPiece {
    std::string name; // frame name, also the loose file name
    Sheet sheet = Sheet::Atlas;
    std::vector<std::string> looseFiles; // paths under Resources/, e.g. "brick/color_0.png"
    Picture picture;
};

class ArtCatalog {
public:
    void add(std::string name, Sheet sheet, Picture picture, std::vector<std::string> looseFiles = {});
    const std::vector<ArtPiece>& pieces() const { return pieces_; }
    const ArtPiece* find(const std::string& name) const;

private:
    std::vector<ArtPiece> pieces_;
};

// The drawing stages; each adds its pictures to the catalogue.
void drawBricks(ArtCatalog& catalog);    // bodies and shoot bricks in eight colours
void drawSigns(ArtCatalog& catalog);     // cell-type signs and the life line
void drawInterface(ArtCatalog& catalog); // buttons, icons, panels, the launch picture
void drawSkills(ArtCatalog& catalog);    // the eight skill icons
void drawHeads(ArtCatalog& catalog);     // default and built-in head pictures, head frame
void drawScreens(ArtCatalog& catalog);   // screen backgrounds, the top bar, trails, badges, rank rows

} // namespace assetgen
