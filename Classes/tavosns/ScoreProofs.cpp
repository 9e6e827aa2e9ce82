/*
 * Keeps compressed replays in a map by level, with one file per entry as the lasting copy. load()
 * rebuilds the map from the folder and should run before keep(), which compares a new score only
 * with what the map holds. keep() checks and compresses the replay, makes room, writes the file
 * and only then updates the map. The order number, stored in each header, decides which proof
 * leaves first and continues from the highest one loaded.
 */
#include "tavosns/ScoreProofs.h"

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "tavosns/ZlibBytes.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace {

// The first line of a proof file: its format, level, score, order and the length of the
// compressed replay that follows the line.
constexpr const char* kHeaderFormat = "score-proof 1 %d %d %ld %zu\n";
constexpr const char* kFilePrefix = "level-";
constexpr const char* kFileSuffix = ".proof";

std::string headerOf(const CScoreProofs::Proof& proof) {
    // With a 64-bit long and size_t the widest line takes 80 characters including its newline, so
    // 96 holds it with the terminating zero.
    char line[96];
    std::snprintf(line, sizeof line, kHeaderFormat, proof.level, proof.score, proof.order, proof.compressed.size());
    return line;
}

// The level a proof file's name gives, or 0 for any other name.
int levelOfName(const std::string& name) {
    const std::string prefix = kFilePrefix;
    const std::string suffix = kFileSuffix;
    // Prefix and suffix are six characters each, so a name needs at least 13: "level-7.proof"
    // passes, "level-.proof" does not.
    if (name.size() <= prefix.size() + suffix.size() || name.compare(0, prefix.size(), prefix) != 0 ||
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
        return 0;
    const std::string digits = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
    // At most three digits keep std::stoi within range.
    if (digits.empty() || digits.size() > 3 || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return 0;
    const int level = std::stoi(digits);
    // The number must be written the way pathOf() writes it. "level-007.proof" gives 7, which
    // reads back as "7" and not "007", so it is refused; otherwise two files could claim one
    // level.
    return level >= 1 && level <= CScoreProofs::LEVEL_COUNT && std::to_string(level) == digits ? level : 0;
}

// The proof a file holds when it reads back whole and belongs to that level.
bool readProof(const std::string& content, int level, CScoreProofs::Proof& out) {
    const size_t lineEnd = content.find('\n');
    // A header from headerOf() has its newline at index 79 at the latest, so a later one cannot
    // belong to a proof file.
    if (lineEnd == std::string::npos || lineEnd > 80) return false;
    CScoreProofs::Proof proof;
    size_t length = 0;
    const std::string line = content.substr(0, lineEnd + 1);
    if (std::sscanf(line.c_str(), kHeaderFormat, &proof.level, &proof.score, &proof.order, &length) != 4) return false;
    // sscanf accepts extra spaces, signs and leading zeros, so the header is rendered again from
    // the values read and must match character for character.
    if (line != headerOf({proof.level, proof.score, std::string(length, '\0'), proof.order})) return false;
    // A file copied or renamed to another level's name fails here, as its header still gives the
    // old level.
    if (proof.level != level || proof.score <= 0 || proof.order <= 0) return false;
    // What follows the newline must be exactly as long as the header says, which catches both a
    // cut file and added bytes.
    if (length > CScoreProofs::MAX_PROOF_BYTES || content.size() - lineEnd - 1 != length) return false;
    proof.compressed = content.substr(lineEnd + 1);
    // The zlib stream carries a check sum of the replay: a changed byte does not inflate.
    if (!zlibbytes::inflate(proof.compressed, CScoreProofs::MAX_REPLAY_BYTES)) return false;
    // The result is set only after every check has passed.
    out = std::move(proof);
    return true;
}

} // namespace

CScoreProofs::CScoreProofs(std::string folder) : folder_(std::move(folder)) {}

std::string CScoreProofs::pathOf(int level) const {
    return folder_ + kFilePrefix + std::to_string(level) + kFileSuffix;
}

void CScoreProofs::load() {
    proofs_.clear();
    nextOrder_ = 1;
    std::error_code error;
    std::filesystem::directory_iterator entries(folder_, error);
    if (error) return; // no folder yet: no proof kept
    // The paths are collected first because the loop below removes files, and a directory iterator
    // need not reflect changes made during the walk.
    std::vector<std::filesystem::path> files;
    for (const auto& entry : entries) files.push_back(entry.path());
    engine::FileUtils& fileUtils = engine::FileUtils::getInstance();
    for (const std::filesystem::path& path : files) {
        const std::string name = path.filename().string();
        if (name.find(std::string(kFileSuffix) + ".tmp") != std::string::npos) {
            // A write stopped before its rename: the proof it replaced is still whole.
            fileUtils.removeFile(path.string());
            continue;
        }
        const int level = levelOfName(name);
        // Files with other names are skipped and stay in the folder.
        if (level == 0) continue;
        Proof proof;
        if (!readProof(fileUtils.getStringFromFile(path.string()), level, proof)) {
            engine::log("Score proofs: %s is damaged and removed", name.c_str());
            fileUtils.removeFile(path.string());
            continue;
        }
        // Orders 3 and 7 on disk make the next proof number 8, so it counts as newer than both.
        nextOrder_ = std::max(nextOrder_, proof.order + 1);
        proofs_[level] = std::move(proof);
    }
}

bool CScoreProofs::keep(int level, int score, const std::string& replayText) {
    if (level < 1 || level > LEVEL_COUNT || score <= 0) {
        engine::log("Score proofs: no proof kept for level %d, score %d", level, score);
        return false;
    }
    // The lookup sees only the map, and an equal score is turned down here before any compression
    // work.
    if (const Proof* kept = find(level); kept != nullptr && kept->score >= score) {
        engine::log("Score proofs: level %d keeps the proof of %d (not %d)", level, kept->score, score);
        return false;
    }
    if (replayText.size() > MAX_REPLAY_BYTES) {
        engine::log("Score proofs: the replay of level %d is too long to send (%zu bytes)", level, replayText.size());
        return false;
    }
    std::optional<std::string> compressed = zlibbytes::compress(replayText);
    if (!compressed) return false;
    // The two limits are separate: the text may have up to 4 MiB before compression, the result up
    // to 256 KiB.
    if (compressed->size() > MAX_PROOF_BYTES) {
        engine::log("Score proofs: the replay of level %d is too large to send (%zu bytes)", level, compressed->size());
        return false;
    }
    Proof proof{level, score, std::move(*compressed), nextOrder_};
    makeRoom(proof.compressed.size(), level);
    engine::FileUtils& files = engine::FileUtils::getInstance();
    // load() accepts a missing folder, so the folder has to be made here before the write.
    files.createDirectory(folder_);
    const std::string content = headerOf(proof) + proof.compressed;
    if (!files.writeStringToFile(content, pathOf(level))) {
        engine::log("Score proofs: cannot write the proof of level %d", level);
        return false;
    }
    // Reached only after the file is written: a failed write leaves the level's map entry as it
    // was and the order number free for the next proof.
    ++nextOrder_;
    proofs_[level] = std::move(proof);
    return true;
}

void CScoreProofs::makeRoom(size_t bytes, int keepingLevel) {
    // The level's earlier proof gives way to the new one anyway.
    size_t used = totalBytes();
    if (const Proof* replaced = find(keepingLevel)) used -= replaced->compressed.size();
    // With 200 KiB and 150 KiB kept, a new 100 KiB proof would make 450 KiB, over the limit of
    // 384. If the 200 KiB one has the lowest order it goes, and 250 KiB fit.
    while (used + bytes > MAX_TOTAL_BYTES) {
        auto oldest = proofs_.end();
        for (auto it = proofs_.begin(); it != proofs_.end(); ++it) {
            // The level's own entry is not dropped here: its size is already subtracted, and
            // keep() replaces it after the write.
            if (it->first == keepingLevel) continue;
            if (oldest == proofs_.end() || it->second.order < oldest->second.order) oldest = it;
        }
        if (oldest == proofs_.end()) return;
        engine::log("Score proofs: the proof of level %d gives way to a newer one", oldest->first);
        // The size must be read before drop(), which erases the entry and invalidates the
        // iterator.
        used -= oldest->second.compressed.size();
        drop(oldest->first);
    }
}

const CScoreProofs::Proof* CScoreProofs::find(int level) const {
    auto found = proofs_.find(level);
    return found != proofs_.end() ? &found->second : nullptr;
}

void CScoreProofs::drop(int level) {
    // A level without a map entry ends here, so no file is removed for it.
    if (proofs_.erase(level) == 0) return;
    engine::FileUtils::getInstance().removeFile(pathOf(level));
}

std::vector<int> CScoreProofs::levels() const {
    // The map is ordered by its key, so the levels come out ascending.
    std::vector<int> list;
    for (const auto& [level, proof] : proofs_) list.push_back(level);
    return list;
}

size_t CScoreProofs::totalBytes() const {
    size_t total = 0;
    // Counts the compressed replays only; the header lines on disk are not part of the limit.
    for (const auto& [level, proof] : proofs_) total += proof.compressed.size();
    return total;
}
