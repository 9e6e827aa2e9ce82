#pragma once
// The asset names the game asks for, as the game code spells them, gathered in one place for
// the asset tests. Which atlas holds a frame is the art's choice; that a name exists is not.

#include <string>
#include <vector>

namespace assettest {

// The resource root the build generated (Resources/ of the build tree).
std::string resourceRoot();
// Points the engine's file services at the generated resources with the game's search paths.
void useGeneratedResources();

struct AnimationName {
    std::string name;
    int frames;
};
// The frame animations: frame i is name + "0%d.png" up to 9, then name + "%d.png".
const std::vector<AnimationName>& animations();
std::string animationFrame(const std::string& name, int index);

// Frames looked up in the sprite-frame cache once both game atlases are loaded.
std::vector<std::string> gameFrames();
// The game atlases, and the head atlas.
const std::vector<std::string>& gameAtlases();
const std::string& headAtlas();
// Pictures the game loads as files by name through the search paths.
const std::vector<std::string>& loosePictures();
// The particle files, the sounds, the layouts and the font.
const std::vector<std::string>& particleFiles();
const std::vector<std::string>& musicFiles();
const std::vector<std::string>& effectFiles();
const std::vector<std::string>& layoutFiles();
const std::string& fontFile();

} // namespace assettest
