// What the client sends and keeps as text: percent-encoded parameters, the request log's
// redaction of secrets, cleaned user names, and the format checks of names.
#include "tavosns/FormParams.h"
#include "tavosns/JsonRead.h"
#include "tavosns/SNSText.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

TEST(FormParamsTest, EveryValueIsPercentEncodedSoItStaysOneValue) {
    // A space becomes "+", so a literal plus has to become %2B to stay distinguishable. The last
    // value is built with its length, since the literal alone would end at the zero byte.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"plain", "plain"},
        {"a&b=c", "a%26b%3Dc"},
        {"two words", "two+words"},
        {"100%+x", "100%25%2Bx"},
        {"-._~", "-._~"},
        {"\xE4\xB8\xAD", "%E4%B8%AD"},
        {std::string("a\0b", 3), "a%00b"},
    };
    for (const auto& [value, encoded] : cases)
        EXPECT_EQ(encoded, FormParams::encode(value));
    // The username contains what looks like a second uuid parameter. With its "&" and "=" encoded,
    // the text still holds a single uuid, the 5 added last.
    EXPECT_EQ("ptcode=X&username=a%26uuid%3D1&uuid=5",
              FormParams().add("ptcode", "X").add("username", "a&uuid=1").add("uuid", 5).text());
    // Unlike add(), append() writes "&" even before the first pair, so its text can follow
    // existing parameters. A repeated key is kept, not replaced.
    EXPECT_EQ(
        "&facebookID=1&facebookID=2",
        FormParams().append("facebookID", int64_t{1}).append("facebookID", int64_t{2}).text());
}

TEST(FormParamsTest, RequestLogsNeverShowPasswordsOrSessions) {
    // The mask has the same three characters whatever the value's length, so "secret1" and "1"
    // look alike in the log. Other parameters stay in place and keep their encoding.
    EXPECT_EQ("ptcode=X&email=a%40b.c&passwd=***&imei=***",
              FormParams::redacted("ptcode=X&email=a%40b.c&passwd=secret1&imei=1"));
    EXPECT_EQ("security=***&uuid=3", FormParams::redacted("security=abc&uuid=3"));
    const std::string shown = jsonread::redactedForLog(
        "{\"errcode\":0,\"status\":{\"uuid\":1,\"session\":\"s3cr3t\",\"sessionToken\":\"t0k\"}}");
    EXPECT_EQ(std::string::npos, shown.find("s3cr3t"));
    EXPECT_EQ(std::string::npos, shown.find("t0k"));
    EXPECT_NE(std::string::npos, shown.find("\"uuid\":1"));
    EXPECT_EQ("not json", jsonread::redactedForLog("not json"));
}

TEST(JsonReadTest, DeeplyNestedTextsAreRefusedUnparsed) {
    rapidjson::Document document;
    // These two depths bracket the limit: 200 levels must still parse, 100000 must be refused.
    const std::string fine = std::string(200, '[') + std::string(200, ']');
    EXPECT_TRUE(jsonread::parseOutsideJson(document, fine));
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    EXPECT_FALSE(jsonread::parseOutsideJson(document, deep));
    // Brackets inside strings do not count.
    const std::string quoted = "{\"a\":\"" + std::string(100000, '[') + "\\\"\"}";
    // The value ends with an escaped quote, so the string only closes at the quote after it.
    EXPECT_TRUE(jsonread::parseOutsideJson(document, quoted));
    EXPECT_EQ(deep, jsonread::redactedForLog(deep));
}

TEST(TextTest, InvalidUtf8IsDroppedByteByByte) {
    // Whole sequences of two, three and four bytes stay. A lone continuation byte goes, and so do
    // both bytes of a sequence cut short, while the "z" after it survives. The "Bo\xFF" literal is
    // split because the "b" would otherwise be read as another hex digit of the escape.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Bob", "Bob"},
        {"Bo\xFF"
         "b",
         "Bob"},
        {"\xE4\xB8\xAD\xE6\x96\x87", "\xE4\xB8\xAD\xE6\x96\x87"},
        {"a\x80z", "az"},
        {"a\xE4\xB8z", "az"},
        {"\xC3\xA9\xFE", "\xC3\xA9"},
        {"\xF0\x9F\x98\x80!", "\xF0\x9F\x98\x80!"},
    };
    for (const auto& [text, cleaned] : cases)
        EXPECT_EQ(cleaned, snstext::cleanUtf8(text)) << text;
}

TEST(TextTest, FormatChecksMatchTheWholeText) {
    struct Case {
        std::string text;
        int format;
        bool passes;
    };
    // The zero byte case fails only if the check uses the string's full length: read as a C string
    // it would be "Bob" and pass. In the 5001-character case only the last character is wrong, so
    // the check has to reach the end.
    const std::vector<Case> cases = {
        {"Bob 7", snstext::ESFORMAT_NAME, true},
        {"Bob_7", snstext::ESFORMAT_NAME, false},
        {"", snstext::ESFORMAT_NAME, false},
        {std::string("Bob\0!", 5), snstext::ESFORMAT_NAME, false},
        {"me@mail.example", snstext::ESFORMAT_EMAIL, true},
        {"me@mail", snstext::ESFORMAT_EMAIL, false},
        {"user.name_1", snstext::ESFORMAT_ACCOUNT, true},
        {"user name", 42, false},
        {"hello", snstext::ESFORMAT_NO_SPECIAL, true},
        {"hel(lo", snstext::ESFORMAT_NO_SPECIAL, false},
        {std::string(5000, 'a') + "!", snstext::ESFORMAT_NAME, false},
    };
    // The message is cut to 20 characters so that a failure of the long case stays readable.
    for (const Case& item : cases)
        EXPECT_EQ(item.passes, snstext::checkFormat(item.text, item.format))
            << item.text.substr(0, 20);
}

TEST(TextTest, TrimAndNumbers) {
    std::string text = " \t name \n";
    EXPECT_EQ("name", snstext::Trim(text));
    // Blanks around the number and a decimal point are accepted, but the rest must be numeric to
    // the end: "3x" fails despite its leading digit.
    EXPECT_TRUE(snstext::isNum("3"));
    EXPECT_TRUE(snstext::isNum(" 2.5 "));
    EXPECT_FALSE(snstext::isNum("3x"));
    EXPECT_FALSE(snstext::isNum("http://pic"));
    EXPECT_FALSE(snstext::isNum(""));
}

} // namespace
