#pragma once
// The game's music and sound effects, synthesised and written as MP3 under res/sound/.

#include "Synth.h"

#include <string>
#include <vector>

namespace assetgen {

struct SoundSpec {
    std::string file; // under res/, e.g. "sound/shoot.mp3"
    bool music = false;
};

// Every sound, music first.
const std::vector<SoundSpec>& soundList();

// The samples of one sound of the list (deterministic).
SoundBuffer synthesize(const std::string& file);

// Synthesises and encodes every sound, several at once; false when one fails.
bool writeSounds(const std::string& resourcesDir, unsigned threads);

} // namespace assetgen
