// Decoding of the game's form bodies, player names and picture kinds.

#include "server/protocol/FormBody.h"
#include "server/protocol/PictureKind.h"
#include "server/protocol/PlayerName.h"

#include <gtest/gtest.h>

#include <climits>

using gameserver::FormBody;

// Checks the decoding of form bodies, the cleaning of player names and the recognition of
// pictures, by direct calls without a server. FormBody::parse either yields a form or refuses the
// whole body, and text() and integer() then give a value or nothing for each name. Malformed input
// must give no result, not a partial one.
TEST(FormBodyTest, DecodesPercentEscapesAndPlus) {
    auto form = FormBody::parse("username=Bob%20%26%20Al%3D1&img=3&note=a+b&empty=&utf=%E6%B5%8B");
    ASSERT_TRUE(form);
    EXPECT_EQ(form->text("username"), "Bob & Al=1");
    EXPECT_EQ(form->text("note"), "a b");
    EXPECT_EQ(form->text("empty"), "");
    EXPECT_EQ(form->text("utf"), "\xE6\xB5\x8B");
    EXPECT_EQ(form->integer("img", 0, 11), 3);
    // A missing name gives no value, unlike "empty" above, which is present with an empty text.
    EXPECT_FALSE(form->text("missing"));
    EXPECT_TRUE(FormBody::parse("")) << "an empty body has no parameters";
}

TEST(FormBodyTest, RefusesMalformedBodies) {
    // Covers bad and cut escapes, a piece without "=", an empty name, a repeated name, and empty
    // pieces at the start, middle and end. One bad piece spoils the whole body.
    for (const char* body : {"a=%zz", "a=%4", "a=%", "novalue", "=3", "a=1&a=2", "a=1&", "&a=1",
                             "a=1&&b=2", "%ZZ=1"}) {
        EXPECT_FALSE(FormBody::parse(body)) << body;
    }
}

TEST(FormBodyTest, IntegersAreWholeDecimalsInRange) {
    // "h" decodes to " 12"; the leading space makes it no whole decimal. "f" has only digits but
    // does not fit an int.
    auto form = FormBody::parse("a=12&b=-4&c=12x&d=+5&e=&f=99999999999&g=0x1F&h=%2012");
    ASSERT_TRUE(form);
    EXPECT_EQ(form->integer("a", 0, 100), 12);
    EXPECT_EQ(form->integer("b", -10, 10), -4);
    // The same 12 passed with a maximum of 100, so the range alone refuses it here.
    EXPECT_FALSE(form->integer("a", 0, 11)) << "out of range";
    for (const char* name : {"c", "d", "e", "g", "h"})
        EXPECT_FALSE(form->integer(name, INT_MIN, INT_MAX)) << name;
    EXPECT_FALSE(form->integer("f", INT_MIN, INT_MAX));
}

TEST(FormBodyTest, EncodeRoundTripsEveryByte) {
    std::string all;
    for (int c = 0; c < 256; ++c)
        all.push_back(static_cast<char>(c));
    // The value includes the zero byte, and the second name holds "&" and "=", so names must be
    // escaped as well as values.
    auto form = FormBody::parse(FormBody::encode({{"x", all}, {"name&=", "v"}}));
    ASSERT_TRUE(form);
    EXPECT_EQ(form->text("x"), all);
    EXPECT_EQ(form->text("name&="), "v");
}

TEST(PlayerNameTest, CleansNames) {
    struct Case {
        // Some literals are split because a \x escape takes in every hex digit after it: "\x01b"
        // would be the single byte 0x1B.
        std::string in, out;
    } cases[] = {
        {"  Bob  ", "Bob"},
        {"Bo\x01"
         "b\x7F",
         "Bob"}, // control characters
        {"A\xFF"
         "B",
         "AB"},                                                   // a byte that is never UTF-8
        {"\xE6\xB5\x8B\xE8\xAF\x95", "\xE6\xB5\x8B\xE8\xAF\x95"}, // valid CJK stays
        {"x\xE6\xB5", "x"},                                       // a cut sequence
        {"\xC0\xAF", ""},                                         // an overlong form
        {"\xED\xA0\x80!", "!"},                                   // a surrogate
        {std::string(100, 'a'), std::string(gameserver::kMaxNameBytes, 'a')},
    };
    for (const Case& c : cases)
        EXPECT_EQ(gameserver::cleanPlayerName(c.in), c.out) << c.in;
    // The cut never splits a character.
    std::string cjk;
    // 30 characters of three bytes make 90 bytes. The 63 kept are 21 whole characters; a 22nd
    // would end at byte 66.
    for (int i = 0; i < 30; ++i)
        cjk += "\xE6\xB5\x8B";
    std::string cut = gameserver::cleanPlayerName(cjk);
    EXPECT_EQ(cut.size(), 63u);
}

// Only the leading bytes count, so text and empty input give None.
TEST(PictureKindTest, TellsPicturesByTheirBytes) {
    using gameserver::PictureKind;
    EXPECT_EQ(gameserver::sniffPicture("\xFF\xD8\xFF\xE0rest"), PictureKind::Jpeg);
    EXPECT_EQ(gameserver::sniffPicture(std::string("\x89PNG\r\n\x1A\n", 8) + "IHDR"),
              PictureKind::Png);
    EXPECT_EQ(gameserver::sniffPicture("GIF89a..."), PictureKind::Gif);
    EXPECT_EQ(gameserver::sniffPicture("<html>"), PictureKind::None);
    EXPECT_EQ(gameserver::sniffPicture(""), PictureKind::None);
}
