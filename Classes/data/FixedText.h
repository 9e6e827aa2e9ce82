#pragma once
// Copies a table text into a record's fixed, zero-filled text field.

#include <cstddef>
#include <string>

// Fills `field` (fieldSize bytes) with zeros and copies `text` into it, up to the zero byte the
// field always keeps at its end. A longer text is cut before the UTF-8 character that would
// not fit whole, so a cut message never ends in a broken character.
void copyToFixedField(char* field, std::size_t fieldSize, const std::string& text);
