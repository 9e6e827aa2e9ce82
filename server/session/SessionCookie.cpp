/*
 * Finds the session token in a Cookie header by walking its semicolon-separated pairs, and builds
 * the Set-Cookie text that hands a token out.
 */
#include "server/session/SessionCookie.h"

namespace gameserver {

std::string sessionTokenFromCookies(std::string_view cookieHeader) {
    const std::string_view name = kSessionCookieName;
    std::size_t start = 0;
    while (start < cookieHeader.size()) {
        std::size_t end = cookieHeader.find(';', start);
        if (end == std::string_view::npos) end = cookieHeader.size();
        std::string_view pair = cookieHeader.substr(start, end - start);
        while (!pair.empty() && pair.front() == ' ')
            pair.remove_prefix(1);
        // The '=' must follow the name directly, so in "sidebar=1; sid=ab" the first pair is
        // passed over and "ab" is returned.
        if (pair.size() > name.size() && pair.substr(0, name.size()) == name &&
            pair[name.size()] == '=')
            return std::string(pair.substr(name.size() + 1));
        start = end + 1;
    }
    return {};
}

std::string sessionCookieValue(const std::string& token) {
    return std::string(kSessionCookieName) + "=" + token + "; Path=/; Max-Age=31536000; HttpOnly";
}

} // namespace gameserver
