/*
 * Hashes a replay after a trip through the reader and writer, or as it came when reading fails.
 */
#include "server/verify/ReplayDigest.h"

#include "autoplay/Replay.h"
#include "server/session/SessionToken.h"

namespace gameserver {

std::string replayDigest(const std::string& replayText) {
    Replay replay;
    if (!parseReplay(replayText, replay, nullptr)) return digestText(replayText);
    return digestText(writeReplay(replay));
}

} // namespace gameserver
