// The main of every test program: GoogleTest with the assertion-line listener
// (support/AssertionLines.h). Compiled into each program so that a program can opt out.
#include "support/AssertionLines.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
#ifdef GAME_TEST_ASSERTION_LINES_ALLOWED
    testsupport::installAssertionLineListener(false);
#else
    testsupport::installAssertionLineListener(true);
#endif
    return RUN_ALL_TESTS();
}
