#pragma once
// Standard Base64 (RFC 4648 alphabet with "=" padding) and the encoded-integer form that the
// score keeper and the settings store use to keep numbers out of plain sight.

#include <cstddef>
#include <string>

// Encodes `length` bytes as Base64, padded with "=" to a multiple of four characters.
// A null pointer or a length of 0 gives an empty text.
std::string encodeBase64(const unsigned char* bytes, std::size_t length);

// Decodes Base64 text into bytes. Reading stops at the first "=", at the first character
// outside the alphabet, or at the end; the groups read so far are decoded (a last group of two
// or three characters gives one or two bytes, a lone character gives nothing). Never fails:
// bad input gives a shorter or empty result.
std::string decodeBase64(const std::string& text);

// The decimal text of `value` ("%d"), Base64-encoded.
std::string encodeInt2String(int value);

// The reverse of encodeInt2String: the decoded text read as atoi does (0 when it is not a
// number), or `defaultValue` when the text decodes to nothing.
int decodeString2Int(const std::string& text, int defaultValue);
