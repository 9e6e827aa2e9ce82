// Reading JNI method descriptors (what the backends use to pass arguments and read results),
// and the UTF-8 / UTF-16 conversion texts take across JNI.

#include "platform/JavaHost.h"
#include "platform/jni/JniStrings.h"

#include <gtest/gtest.h>

namespace {
TEST(JavaSignature, ArgumentAndResultKinds) {
    struct Case {
        std::string signature;
        bool ok;
        std::string args;
        char result;
    };
    // An argument gives one letter: L for an object, [ for an array whatever its elements.
    // "([BJ)[Ljava/lang/String;" therefore reads as "[J" with result '['. A malformed descriptor
    // gives no letters and result 0; V counts as malformed as an argument or as an array element.
    const std::vector<Case> cases = {
        {"()V", true, "", 'V'},
        {"(Ljava/lang/String;)I", true, "L", 'I'},
        {"(Ljava/lang/String;IDI)V", true, "LIDI", 'V'},
        {"(DI)V", true, "DI", 'V'},
        {"(Z)Z", true, "Z", 'Z'},
        {"()Ljava/lang/String;", true, "", 'L'},
        {"([BJ)[Ljava/lang/String;", true, "[J", '['},
        {"", false, "", 0},
        {"V", false, "", 0},
        {"(", false, "", 0},
        {"()", false, "", 0},
        {"(V)V", false, "", 0},
        {"(L;)V", false, "", 0},
        {"(Ljava/lang/String)V", false, "", 0},
        {"(Q)V", false, "", 0},
        {"()VV", false, "", 0},
        {"()[V", false, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.signature);
        // Starts as true, so a false for a malformed descriptor must have been written by the
        // call.
        bool ok = true;
        EXPECT_EQ(javaArgumentKinds(c.signature, ok), c.args);
        EXPECT_EQ(ok, c.ok);
        // The result reader has no ok flag and must reject faults in the arguments as well: "(V)V"
        // gives 0, not 'V'.
        EXPECT_EQ(javaResultKind(c.signature), c.result);
    }
}

TEST(JavaStrings, Utf8AndUtf16) {
    struct Case {
        std::string utf8;
        std::u16string utf16;
    };
    const std::vector<Case> valid = {
        {"", u""},
        {"Mia", u"Mia"},
        {std::string("a\0b", 3), std::u16string(u"a\0b", 3)}, // NUL stays a character
        {"头像上传失败", u"头像上传失败"},
        {"é", u"\u00e9"},
        {"\xF0\x9F\x98\x80", u"\U0001F600"}, // outside the basic plane: a surrogate pair
    };
    for (const Case& c : valid) {
        EXPECT_EQ(utf8ToUtf16(c.utf8), c.utf16);
        EXPECT_EQ(utf16ToUtf8(c.utf16), c.utf8);
    }
    // Checked in one direction, since U+FFFD cannot be turned back into the bad bytes. In these
    // cases each bad byte gets its own replacement, so the cut-short "\xE4\xB8" gives two.
    const std::vector<Case> invalid = {
        {"\xFF", u"\uFFFD"},
        {"a\x80z", u"a\uFFFDz"},
        {"\xC0\xAF", u"\uFFFD\uFFFD"},                     // overlong '/'
        {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},           // a surrogate written as UTF-8
        {"\xE4\xB8", u"\uFFFD\uFFFD"},                     // cut short
        {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"}, // past U+10FFFF
    };
    for (const Case& c : invalid) {
        EXPECT_EQ(utf8ToUtf16(c.utf8), c.utf16);
    }
    // Half a surrogate pair has no valid UTF-8 form, so it becomes U+FFFD, whose bytes are EF BF
    // BD. The next line does the same for a lone second half after ordinary text.
    EXPECT_EQ(utf16ToUtf8(std::u16string(1, char16_t(0xD800))), "\xEF\xBF\xBD");
    EXPECT_EQ(utf16ToUtf8(std::u16string(u"x") + char16_t(0xDC00)), "x\xEF\xBF\xBD");
}
} // namespace
