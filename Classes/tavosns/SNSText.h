#pragma once
// Text helpers of the game-server client: trimming and number checks of what the player
// types, cleaning of user names that are not valid UTF-8, and the format checks of names and
// e-mail addresses.

#include <string>

namespace snstext {

// Removes the leading and trailing characters for which isspace is true; returns the text.
std::string& Trim(std::string& text);
// True when the text reads as a floating-point number followed by nothing but white space.
bool isNum(const std::string& text);

// The text without its invalid UTF-8: a text without fault is returned as it is; otherwise
// valid sequences (ASCII, and lead bytes C0..FD followed by their 1 to 5 continuation bytes)
// stay and every other byte is dropped on its own.
std::string cleanUtf8(const std::string& text);

// The format checks: 0 e-mail, 1 account text, 2 no special characters, 3 letters, digits
// and spaces; any other value checks as 1. The whole text must match.
enum ESFORMAT {
    ESFORMAT_EMAIL = 0,
    ESFORMAT_ACCOUNT = 1,
    ESFORMAT_NO_SPECIAL = 2,
    ESFORMAT_NAME = 3
};
bool checkFormat(const std::string& text, int format);

} // namespace snstext
