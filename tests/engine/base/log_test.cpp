/*
 * Captures log output within a scope and compares it line by line. It covers plain and tagged
 * formatting, a failed assertion that logs and lets the function continue, and a line of 10000
 * characters.
 */
#include "engine/base/Log.h"
#include "support/AssertionLines.h"

#include <gtest/gtest.h>

TEST(Log, FormatsLinesAndTheAssertionLineCarriesOn) {
    testsupport::ExpectAssertionLines expectedAssertion;
    engine::ScopedLogCapture capture;
    engine::log("score %d of %s", 42, "game");
    engine::logTagged("main", "started");
    int after = 0;
    ENGINE_ASSERT(1 + 1 == 3, "arithmetic broke");
    after = 1;

    const std::vector<std::string> lines = capture.lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "score 42 of game");
    EXPECT_EQ(lines[1], "[main] started");
    EXPECT_NE(lines[2].find("arithmetic broke"), std::string::npos);
    // The assertion line also names the enclosing function, which for a gtest test is TestBody.
    EXPECT_NE(lines[2].find("TestBody"), std::string::npos);
    EXPECT_EQ(after, 1);
}

TEST(Log, LongLinesAreNotCut) {
    engine::ScopedLogCapture capture;
    const std::string big(10000, 'z');
    engine::log("%s", big.c_str());
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_EQ(capture.lines()[0].size(), big.size());
}
