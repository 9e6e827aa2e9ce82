/*
 * Lower-cases a copy of the name and looks for each listed word anywhere in it, so "accessToken"
 * and "JSESSIONID" both count as secret.
 */
#include "tavosns/SecretNames.h"

#include <cctype>

namespace secretnames {

bool isSecretName(const std::string& name) {
    std::string lower = name;
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const char* secret : {"passwd", "password", "session", "cookie", "token", "security", "secret", "imei"}) {
        if (lower.find(secret) != std::string::npos) return true;
    }
    return false;
}

} // namespace secretnames
