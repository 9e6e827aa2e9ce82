#pragma once
// The judge that re-plays a game with the game's own checker: headless, on the null backend,
// without drawing, with the tables of the assets folder (a replay for other tables is refused
// as "unknown tables"), each game bounded to maxFrames.

#include "server/verify/ProofVerdict.h"

#include <string>

namespace gameserver {

// The factory of such judges; each judge owns its checker (and so the process's engine), made
// on the thread that calls the factory.
ReplayJudgeFactory checkerJudgeFactory(std::string assetsFolder, long maxFrames);

} // namespace gameserver
