#pragma once
// Trimming and number checks of what the player types, the one implementation behind
// NativeUtils (the host bridge's text helpers) and the game-server client's text helpers.
// White space is what the C library's isspace says of each byte (as unsigned char: UTF-8
// bytes above 127 are never white space).

#include <string>

namespace texttrim {

// Each trims in place and returns the text.
std::string& trimLeft(std::string& text);
std::string& trimRight(std::string& text);
std::string& trim(std::string& text);
// True when the text reads as a floating-point number followed by nothing but white space.
bool isNumber(const std::string& text);

} // namespace texttrim
