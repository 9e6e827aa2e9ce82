/*
 * Finds where the white space at an end stops and erases it in one go, and tests for numbers by
 * letting a stream read one.
 */
#include "platform/TextTrim.h"

#include <cctype>
#include <cstddef>
#include <sstream>

namespace texttrim {

namespace {
bool isSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }
} // namespace

std::string& trimLeft(std::string& text) {
    std::size_t first = 0;
    while (first < text.size() && isSpace(text[first])) ++first;
    text.erase(0, first);
    return text;
}

std::string& trimRight(std::string& text) {
    std::size_t end = text.size();
    while (end > 0 && isSpace(text[end - 1])) --end;
    text.erase(end);
    return text;
}

std::string& trim(std::string& text) { return trimRight(trimLeft(text)); }

bool isNumber(const std::string& text) {
    std::istringstream stream(text);
    double value = 0;
    if (!(stream >> value)) return false;
    // "12 " reaches the end here and passes, while "12 x" stops at the x and fails.
    stream >> std::ws;
    return stream.eof();
}

} // namespace texttrim
