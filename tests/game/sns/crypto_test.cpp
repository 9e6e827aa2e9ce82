// The cache scrambler: its symmetry, the repeating key, and the file form's edge cases.
#include "engine/base/Log.h"
#include "support/TempDir.h"
#include "tavosns/Crypto.h"
#include "tavosns/SNSSettings.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// Checks a byte-wise XOR with a repeating key, on text in memory and on files. The in-memory calls
// change their buffer in place, so a second pass over it restores the text. The file form returns
// a buffer and gives its length through a size pointer, with an empty result for a failure.
constexpr int kKey[DES_KEY_LEN] = {1, 2, 3, 4, 5};

TEST(CryptoTest, ScramblingTwiceGivesTheTextBackAndTheKeyRepeatsAfterFiveBytes) {
    char text[] = "aaaaaaa";
    CCrypto::GetInstance()->encode(text, kKey, DES_KEY_LEN);
    EXPECT_EQ('a' ^ 1, text[0]);
    EXPECT_EQ('a' ^ 5, text[4]);
    EXPECT_EQ('a' ^ 1, text[5]); // the sixth byte uses the first key entry again
    CCrypto::GetInstance()->decode(text, kKey, DES_KEY_LEN);
    EXPECT_STREQ("aaaaaaa", text);

    std::string simple = "abc";
    CCrypto::encodeSimple(simple);
    EXPECT_EQ(std::string({'a' ^ 1, 'b' ^ 1, 'c' ^ 1}), simple);
    CCrypto::decodeSimple(simple);
    EXPECT_EQ("abc", simple);
}

TEST(CryptoTest, AJsonTextScrambledWithTheCacheKeyHoldsNoZeroByte) {
    std::string json =
        "{\"sns_user_my\":[12,0,1,3,0,\"\",\"\",\"na\\u0001me \xE4\xB8\xAD\",\"\",\"\"]}";
    // JSON escapes control characters, so the raw bytes are 0x20 or above. An entry from 1 to 31
    // changes only the low five bits, so a higher bit stays set and no byte becomes zero.
    const auto& key = CSNSSettings::getInstance().getCacheKey();
    for (int value : key) {
        EXPECT_GE(value, 1);
        EXPECT_LE(value, 31);
    }
    CCrypto::GetInstance()->encode(json, key.data(), DES_KEY_LEN);
    EXPECT_EQ(std::string::npos, json.find('\0'));
}

TEST(CryptoTest, FileFormReadsScrambledBytesAndReportsMissingFiles) {
    testsupport::TempDir dir;
    dir.write("data", std::string("ab\0c", 4));
    dir.write("empty", "");
    size_t size = 99;
    auto bytes = CCrypto::GetInstance()->decode(dir.file("data").c_str(), &size, kKey, DES_KEY_LEN);
    ASSERT_TRUE(bytes);
    ASSERT_EQ(4u, size);
    EXPECT_EQ('a' ^ 1, bytes[0]);
    // The zero byte does not end the read: it becomes 3 and the size stays 4.
    EXPECT_EQ(0 ^ 3, bytes[2]);

    engine::ScopedLogCapture log;
    auto empty =
        CCrypto::GetInstance()->encode(dir.file("empty").c_str(), &size, kKey, DES_KEY_LEN);
    // An empty file succeeds with size 0, so the result, not the size, tells a failure.
    EXPECT_TRUE(empty);
    EXPECT_EQ(0u, size);
    EXPECT_TRUE(log.lines().empty());

    const std::string missing = dir.file("missing");
    // The 7 shows that a failure resets the size.
    size = 7;
    EXPECT_FALSE(CCrypto::GetInstance()->encode(missing.c_str(), &size, kKey, DES_KEY_LEN));
    EXPECT_EQ(0u, size);
    EXPECT_TRUE(log.contains("Get data from file(" + missing + ") failed!"));

    EXPECT_FALSE(CCrypto::GetInstance()->encode(nullptr, &size, kKey, DES_KEY_LEN));
    EXPECT_TRUE(log.contains("Invalid parameters."));
}

} // namespace
