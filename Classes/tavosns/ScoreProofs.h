#pragma once
// The proofs of the player's best scores: for each level, the replay of the game that made its
// best score, compressed, waiting in the writable folder until the game server has answered
// its upload. One file per level ("score_proofs/level-<n>.proof"), each written beside its
// place and renamed over it, so that a proof survives a restart whole or not at all. A file
// that does not read back whole (cut, edited, a foreign file) is removed with a log line.
//
// Bounded: one proof per level, each at most MAX_PROOF_BYTES compressed (the server takes no
// larger one), and MAX_TOTAL_BYTES in all; a new proof that needs room pushes out the proofs
// kept longest. Main thread only.

#include <cstddef>
#include <map>
#include <string>
#include <vector>

class CScoreProofs {
public:
    static constexpr size_t MAX_PROOF_BYTES = 256 * 1024;
    static constexpr size_t MAX_TOTAL_BYTES = 384 * 1024;
    // What a replay may inflate to (the server stops there too).
    static constexpr size_t MAX_REPLAY_BYTES = 4 * 1024 * 1024;
    static constexpr int LEVEL_COUNT = 250;

    struct Proof {
        int level = 0;
        int score = 0;
        // The replay's text, compressed with zlib.
        std::string compressed;
        // When it was kept, counted up across runs: the oldest goes first when room is short.
        long order = 0;
    };

    // The folder (ending with '/') is made on the first proof kept.
    explicit CScoreProofs(std::string folder);

    // Reads every proof file of the folder; damaged ones (and temporary files a stopped write
    // left) are removed. Forgets what was kept in memory before.
    void load();
    // Keeps the replay as the level's proof when it is better than the one kept (a higher
    // score; an equal score keeps the earlier game, as the server ranks it). False (logged)
    // when it is not kept: a level out of 1..LEVEL_COUNT, no score, not better, too large, or
    // the file cannot be written.
    bool keep(int level, int score, const std::string& replayText);
    // The level's proof, or null.
    const Proof* find(int level) const;
    // Forgets the level's proof and removes its file.
    void drop(int level);

    std::vector<int> levels() const;
    size_t totalBytes() const;
    // The file of a level's proof.
    std::string pathOf(int level) const;

private:
    void makeRoom(size_t bytes, int keepingLevel);

    std::string folder_;
    std::map<int, Proof> proofs_;
    long nextOrder_ = 1;
};
