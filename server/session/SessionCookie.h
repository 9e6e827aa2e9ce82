#pragma once
// The session cookie the game's HTTP client keeps in its cookie file and sends back with
// every request.

#include <string>
#include <string_view>

namespace gameserver {

inline constexpr const char* kSessionCookieName = "sid";

// The session token in a request's Cookie header; empty when there is none.
std::string sessionTokenFromCookies(std::string_view cookieHeader);

// The Set-Cookie value that hands the game a token: valid for every path of the server, never
// read by scripts, kept for a year by the client.
std::string sessionCookieValue(const std::string& token);

} // namespace gameserver
