#pragma once
// The reader of the game server's answers. Every answer updates the client's settings, user
// records and rank cache, may send the next action, and every answered action is told to the
// client's network observers. The JSON of the answers is read here alone: nothing outside
// SNSReplies.cpp sees the JSON library.

#include "net/NetTypes.h"

class CSNSManager;

namespace snsreplies {

// Reads the answer of one action (a transfer that failed or sent no JSON counts as error -1).
void readAnswer(CSNSManager& client, const HttpState& state);

} // namespace snsreplies
