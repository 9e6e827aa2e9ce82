#pragma once
// A player folder of its own for a game played from a recording (the desktop game's replay,
// the score checker), removed with everything in it at the end, so that such a game never
// reads or writes the player's own data.

#include <string>

class ScratchPlayerFolder {
public:
    ScratchPlayerFolder() = default;
    // The player store lets go of its file before the folder goes.
    ~ScratchPlayerFolder();
    ScratchPlayerFolder(const ScratchPlayerFolder&) = delete;
    ScratchPlayerFolder& operator=(const ScratchPlayerFolder&) = delete;

    // Makes the folder under the temporary folder, named from `prefix` (who made it) and this
    // process's id; its path, or empty (it could not be made). Folders of the same prefix that
    // processes no longer running left behind (a checker killed mid-game) are removed first.
    const std::string& make(const std::string& prefix = "stackfall-replay-");
    // Everything in the folder removed, the folder kept (the store must be closed); false
    // when something could not be removed.
    bool empty() const;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};
