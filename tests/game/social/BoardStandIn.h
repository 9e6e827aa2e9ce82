#pragma once
// A stand-in game server for the rank board on a loopback port: a guest login (uid 77), the
// player's scores (none), a one-row world list and the player's own rank, with the mark that
// the player's best waits for the server's check when asked. Points the client at itself.

#include "LoopbackServers.h"

#include <string>

namespace socialtest {

class BoardStandIn {
public:
    static constexpr int PLAYER_UID = 77;

    explicit BoardStandIn(bool ownScorePending);
    std::string baseUrl() const { return server_.url("/services/"); }

private:
    nettest::LoopbackHttpServer server_;
};

} // namespace socialtest
