#include "platform/Base64.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string encodeText(const std::string& text) {
    return encodeBase64(reinterpret_cast<const unsigned char*>(text.data()), text.size());
}

struct Rfc4648Vector {
    const char* plain;
    const char* encoded;
};

// The test vectors of RFC 4648, section 10.
constexpr Rfc4648Vector kRfcVectors[] = {
    {"", ""},
    {"f", "Zg=="},
    {"fo", "Zm8="},
    {"foo", "Zm9v"},
    {"foob", "Zm9vYg=="},
    {"fooba", "Zm9vYmE="},
    {"foobar", "Zm9vYmFy"},
};

TEST(Base64, EncodesAndDecodesTheRfcVectors) {
    for (const auto& vector : kRfcVectors) {
        EXPECT_EQ(encodeText(vector.plain), vector.encoded) << vector.plain;
        EXPECT_EQ(decodeBase64(vector.encoded), vector.plain) << vector.encoded;
    }
}

TEST(Base64, RoundTripsEveryByteValue) {
    std::string all;
    for (int i = 0; i < 256; ++i)
        all += static_cast<char>(i);
    for (std::size_t length = 0; length <= all.size(); length += 37) {
        const std::string part = all.substr(0, length);
        EXPECT_EQ(decodeBase64(encodeText(part)), part) << length;
    }
    EXPECT_EQ(encodeText("\xff\xfe\xfd"), "//79");
    EXPECT_EQ(encodeBase64(nullptr, 5), "");
}

TEST(Base64, DecodingStopsAtPaddingOrForeignCharacters) {
    struct Case {
        const char* encoded;
        const char* plain;
    };
    const Case cases[] = {
        {"Zm9vYmE", "fooba"},  // last group of three characters gives two bytes
        {"Zm9vYg", "foob"},    // last group of two characters gives one byte
        {"Zm9vY", "foo"},      // a lone last character gives nothing
        {"Zg==Zm9v", "f"},     // the first "=" ends the data
        {"Zm9v*YmFy", "foo"},  // a character outside the alphabet ends the data
        {"Zm9v\nYmFy", "foo"}, // so does a line break
        {"=Zm9v", ""},
        {"!!!!", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(decodeBase64(c.encoded), c.plain) << c.encoded;
}

TEST(EncodedInteger, RoundTripsAndFallsBack) {
    EXPECT_EQ(encodeInt2String(0), "MA==");
    EXPECT_EQ(encodeInt2String(300), "MzAw");
    for (const int value : {0, 1, -25, 300, 2147483647, -2147483647 - 1})
        EXPECT_EQ(decodeString2Int(encodeInt2String(value), 0), value) << value;
    EXPECT_EQ(decodeString2Int("", 7), 7);
    EXPECT_EQ(decodeString2Int("====", 7), 7);
    // Text that decodes to something that is not a number reads as 0, like atoi.
    EXPECT_EQ(decodeString2Int(encodeText("abc"), 7), 0);
    EXPECT_EQ(decodeString2Int(encodeText("42abc"), 7), 42);
}

} // namespace
