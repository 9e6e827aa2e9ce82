/*
 * Feeds property list text to parsePlist and checks the PlistValue tree that comes back, then does
 * the same for files found through the search paths and for the brace strings that hold points,
 * sizes and rectangles. Reading is lenient once a tree exists: a missing key or a wrong type gives
 * a default. Parsing is strict: a malformed document gives a none value and an error text that
 * names a line. The brace parsers report failure through an empty optional instead.
 */
#include "engine/base/Log.h"
#include "engine/resource/BraceNotation.h"
#include "engine/resource/Plist.h"
#include "support/ScopedResourceRoot.h"

#include <gtest/gtest.h>

using engine::parsePlist;
using engine::PlistValue;

namespace {

// The XML declaration follows the opening parenthesis directly, because a raw string would keep a
// line break there and a declaration must be the very first thing in a document. The entries mix
// nested dictionaries, a comment, entities, an exponent, a self-closing string and an empty array.
constexpr const char* kAtlasLike = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
  <dict>
    <key>frames</key>
    <dict>
      <key>color_0.png</key>
      <dict>
        <key>frame</key><string>{{2,4},{60,30}}</string>
        <key>rotated</key><true/>
        <key>offset</key><string>{0,-1}</string>
      </dict>
    </dict>
    <!-- a comment between entries -->
    <key>metadata</key>
    <dict>
      <key>format</key><integer>2</integer>
      <key>ratio</key><real>-1.5e1</real>
      <key>textureFileName</key><string>atlas &amp; more &#x263A;.png</string>
      <key>empty</key><string/>
      <key>list</key><array><integer>1</integer><false/><array/></array>
    </dict>
  </dict>
</plist>
)";

TEST(Plist, ReadsTheValueTreeOfAnAtlas) {
    std::string error;
    PlistValue root = parsePlist(kAtlasLike, &error);
    ASSERT_TRUE(root.isDict()) << error;
    EXPECT_TRUE(error.empty());

    const PlistValue& frame = root["frames"]["color_0.png"];
    EXPECT_EQ(frame["frame"].asString(), "{{2,4},{60,30}}");
    EXPECT_TRUE(frame["rotated"].asBool());
    EXPECT_EQ(frame.size(), 3u);

    const PlistValue& meta = root["metadata"];
    EXPECT_EQ(meta["format"].type(), PlistValue::Type::Integer);
    EXPECT_EQ(meta["format"].asInt(), 2);
    EXPECT_DOUBLE_EQ(meta["ratio"].asDouble(), -15.0);
    EXPECT_EQ(meta["ratio"].asInt(), -15);
    // The named entity becomes a plain ampersand, and the numeric one, U+263A, becomes its three
    // UTF-8 bytes E2 98 BA.
    EXPECT_EQ(meta["textureFileName"].asString(), "atlas & more \xE2\x98\xBA.png");
    EXPECT_TRUE(meta["empty"].isString());
    EXPECT_EQ(meta["empty"].asString(), "");
    ASSERT_EQ(meta["list"].size(), 3u);
    EXPECT_EQ(meta["list"].at(0).asInt(), 1);
    // The fallback passed here is true, so a false result can only come from the stored value.
    EXPECT_FALSE(meta["list"].at(1).asBool(true));
    EXPECT_TRUE(meta["list"].at(2).isArray());
}

TEST(Plist, MissingKeysAndWrongTypesGiveDefaults) {
    PlistValue root = parsePlist(kAtlasLike);
    // Looking up a missing key gives a none value that can be indexed again, so callers may chain
    // lookups without checking each step.
    EXPECT_TRUE(root["nothing"]["deeper"].isNone());
    EXPECT_EQ(root["nothing"].asInt(7), 7);
    EXPECT_EQ(root["frames"].asString(), "");
    EXPECT_TRUE(root["metadata"]["list"].at(99).isNone());
    EXPECT_EQ(root.find("nothing"), nullptr);
    EXPECT_TRUE(root["frames"].asArray().empty());
}

TEST(Plist, NumbersConvertBetweenTypesAndFromText) {
    struct Case {
        const char* element;
        int64_t asInt;
        double asDouble;
        bool asBool;
    };
    // Fractions are cut towards zero (2.75 gives 2), and 1e300 is held at a value just below the
    // largest int64_t, 9223372036854775807, since converting it directly would be undefined. Text
    // that is not a number gives the caller's default, yet "true" still counts as a true boolean.
    const Case cases[] = {
        {"<integer>42</integer>", 42, 42.0, true},
        {"<integer> -3 </integer>", -3, -3.0, true},
        {"<real>2.75</real>", 2, 2.75, true},
        {"<real>0</real>", 0, 0.0, false},
        {"<real>1e300</real>", 9200000000000000000LL, 1e300, true},
        {"<string>12</string>", 12, 12.0, true},
        {"<string>0.5</string>", 0, 0.5, true},
        {"<string>true</string>", -1, -1.0, true},
        {"<string>abc</string>", -1, -1.0, false},
        {"<true/>", 1, 1.0, true},
    };
    for (const Case& c : cases) {
        PlistValue v = parsePlist(std::string("<plist>") + c.element + "</plist>");
        // The numeric defaults are -1 so that a refused conversion cannot be mistaken for a real
        // 0, as in the row with "0.5".
        EXPECT_EQ(v.asInt(-1), c.asInt) << c.element;
        EXPECT_DOUBLE_EQ(v.asDouble(-1.0), c.asDouble) << c.element;
        EXPECT_EQ(v.asBool(false), c.asBool) << c.element;
    }
}

TEST(Plist, RepeatedKeyLastOneWins) {
    PlistValue v = parsePlist("<plist><dict><key>a</key><integer>1</integer>"
                              "<key>a</key><integer>2</integer></dict></plist>");
    EXPECT_EQ(v["a"].asInt(), 2);
}

TEST(Plist, CdataDataAndDateAreKeptAsText) {
    PlistValue v = parsePlist("<plist><dict><key>c</key><string><![CDATA[<b>&amp;]]> x</string>"
                              "<key>d</key><data>\n  aGVs\n  bG8=\n</data>"
                              "<key>t</key><date>2020-01-01T00:00:00Z</date></dict></plist>");
    // Inside CDATA the &amp; is literal text and stays as it is; the characters after the section
    // are joined to it.
    EXPECT_EQ(v["c"].asString(), "<b>&amp; x");
    EXPECT_EQ(v["d"].type(), PlistValue::Type::Data);
    // Line breaks and spaces are dropped from data, but the base64 text itself is not decoded.
    EXPECT_EQ(v["d"].asString(), "aGVsbG8=");
    EXPECT_EQ(v["t"].asString(), "2020-01-01T00:00:00Z");
}

TEST(Plist, MalformedDocumentsLoadAsNothingWithALine) {
    // Each entry breaks one rule of structure or number syntax. Even the empty document has to
    // report a line, because the loop looks for "(line " in each error.
    const char* documents[] = {
        "",
        "not xml",
        "<plist><dict><key>a</key></dict></plist>",         // key without value
        "<plist><dict><integer>1</integer></dict></plist>", // value without key
        "<plist><dict><key>a</key><integer>x1</integer></dict></plist>",
        "<plist><dict><key>a</key><real>1.5.</real></dict></plist>",
        "<plist><array><string>open</array></plist>",
        "<plist><dict><key>a</key><string>x</string>", // cut short
        "<plist><widget/></plist>",
        "<plist><string>a</string></plist> trailing",
        "<plist><string>a</string><string>b</string></plist>",
        "<plist><true>x</true></plist>",
        "<plist><string><![CDATA[never closed</string></plist>",
    };
    for (const char* document : documents) {
        std::string error;
        PlistValue v = parsePlist(document, &error);
        EXPECT_TRUE(v.isNone()) << document;
        EXPECT_NE(error.find("(line "), std::string::npos) << document << " -> " << error;
    }
}

TEST(Plist, ReportsTheLineOfTheFault) {
    std::string error;
    // The line breaks put the bad integer on the fourth line, counting from 1.
    parsePlist("<plist>\n<dict>\n<key>a</key>\n<integer>oops</integer>\n</dict>\n</plist>", &error);
    EXPECT_NE(error.find("line 4"), std::string::npos) << error;
}

TEST(Plist, DeepNestingIsRefusedNotOverflowed) {
    std::string deep = "<plist>";
    // No array is closed here, so the error has to come from the depth limit while reading down,
    // before the parser meets the end of the text. Recursion without a limit could exhaust the
    // stack on such input.
    for (int i = 0; i < 100000; ++i) deep += "<array>";
    std::string error;
    EXPECT_TRUE(parsePlist(deep, &error).isNone());
    EXPECT_NE(error.find("deep"), std::string::npos) << error;

    std::string fine = "<plist>";
    // Fifty levels must still load, so the limit may not be set below that.
    for (int i = 0; i < 50; ++i) fine += "<array>";
    for (int i = 0; i < 50; ++i) fine += "</array>";
    fine += "</plist>";
    EXPECT_TRUE(parsePlist(fine).isArray());
}

TEST(Plist, DoctypeEntitiesAreNeverExpanded) {
    // The reference stays in the string as written. Expanding entities that a document declares
    // itself would let a small file grow without bound.
    PlistValue v = parsePlist("<!DOCTYPE plist [ <!ENTITY x \"boom\"> ]><plist><string>&x;</string></plist>");
    EXPECT_EQ(v.asString(), "&x;");
}

TEST(Plist, LoadsAFileThroughTheSearchPathsAndLogsFailures) {
    testsupport::ScopedResourceRoot root({"res"}, "plistres-");
    // Files are written below "res" but loaded by names without it, which shows that the search
    // path supplies that part.
    root.write("res/particle/a.plist", "<plist><dict><key>k</key><real>0.25</real></dict></plist>");
    root.write("res/bad.plist", "<plist><dict>");

    EXPECT_FLOAT_EQ(engine::loadPlistFile("particle/a.plist")["k"].asFloat(), 0.25f);
    {
        // The capture opens after the successful load, so the names it finds come from the two
        // failures.
        engine::ScopedLogCapture capture;
        EXPECT_TRUE(engine::loadPlistFile("missing.plist").isNone());
        EXPECT_TRUE(capture.contains("missing.plist"));
        EXPECT_TRUE(engine::loadPlistFile("bad.plist").isNone());
        EXPECT_TRUE(capture.contains("bad.plist"));
    }
}

TEST(BraceNotation, ReadsPointsSizesAndRectangles) {
    // Spaces around braces and numbers are allowed, and a rectangle is an origin pair followed by
    // a size pair.
    EXPECT_EQ(engine::parseBracePoint("{3,-4.5}"), engine::Vec2(3, -4.5f));
    EXPECT_EQ(engine::parseBraceSize(" { 60 , 30 } "), engine::Size(60, 30));
    EXPECT_EQ(engine::parseBraceRect("{{2,4},{60,30}}"), engine::Rect(2, 4, 60, 30));
    EXPECT_EQ(engine::parseBraceRect("{{2, 4}, {60, 30}}"), engine::Rect(2, 4, 60, 30));
    // Both parsers have to refuse each text. "{nan,1}" is listed because common number-reading
    // functions accept "nan" as a float, and "{1,2}x" because anything after the closing brace
    // counts as an error.
    const char* bad[] = {"", "{}", "{1}", "{1,2", "{1,2}x", "{{1,2},{3}}", "{a,b}", "{1,2,3}", "{nan,1}"};
    for (const char* text : bad) {
        EXPECT_FALSE(engine::parseBracePoint(text).has_value()) << text;
        EXPECT_FALSE(engine::parseBraceRect(text).has_value()) << text;
    }
}

} // namespace
