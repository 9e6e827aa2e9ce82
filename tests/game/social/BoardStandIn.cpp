/*
 * Stands in for the game server by answering the client's POST requests with fixed JSON built once
 * in the constructor, which starts the server before it points the client's main URL at it.
 */
#include "BoardStandIn.h"

#include "tavosns/SNSSettings.h"

namespace socialtest {

// Without a pending score the own-rank answer leaves the mark out altogether; it does not send
// false.
BoardStandIn::BoardStandIn(bool ownScorePending) {
    const std::string uid = std::to_string(PLAYER_UID);
    const std::string login = R"({"errcode":0,"status":{"uuid":)" + uid + R"(,"utype":1,"username":"Waiting Me"}})";
    // The server ranks the checked best only: the player's claimed 2000 waits, its checked
    // best is 0 (no rank).
    const std::string ownRank = R"({"errcode":0,"status":{"uuid":)" + uid + R"(,"level":1,"sort":0,"score":0)" +
                                (ownScorePending ? R"(,"pending":true}})" : "}}");
    const std::string list = R"({"errcode":0,"level":1,"maxsort":1,"status":[)"
                             R"({"uuid":501,"utype":1,"username":"Checked One","score":900,"sort":1}]})";
    // The handler runs after the constructor has returned, so it captures copies of the bodies.
    server_.server().Post(".*", [=](const httplib::Request& request, httplib::Response& response) {
        // The size test comes first because the subtraction would wrap around for a path shorter
        // than the suffix.
        const auto endsWith = [&request](const std::string& path) {
            return request.path.size() >= path.size() &&
                   request.path.compare(request.path.size() - path.size(), path.size(), path) == 0;
        };
        // Any other action gets a bare success.
        std::string body = R"({"errcode":0})";
        if (endsWith("logintest29.action")) body = login;
        else if (endsWith("getsortbylevel.action")) body = ownRank;
        else if (endsWith("getmyworldsortbypage26.action")) body = list;
        response.set_content(body, "application/json");
    });
    server_.start();
    CSNSSettings::getInstance().setMainUrl(baseUrl());
}

} // namespace socialtest
