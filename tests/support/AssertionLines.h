#pragma once
// Assertion lines in tests. The engine's assertion line (ENGINE_ASSERT) logs and carries on, so
// a test that trips one by accident would stay green. Every test program's main (TestMain.cpp,
// linked by game_add_test_program) installs a listener that turns each assertion line written
// during a test into a failure of that test, naming the line.
//
// A test that means to provoke assertion lines says so for as long as they may come:
//
//     TEST(Renderer, RefusesBadIndices) {
//         testsupport::ExpectAssertionLines expected;   // at least one must come
//         renderer.drawTriangles(...bad indices...);
//     }
//
// ExpectAssertionLines expected(0) allows any number, none included (a fixture member does that
// for every test of the fixture). A whole program opts out with ASSERTION_LINES_ALLOWED in its
// game_add_test_program call (tests/CMakeLists.txt); keep that for programs whose code under test
// is not ours to fix yet, and say why beside it.

#include <string>
#include <vector>

namespace testsupport {

class ExpectAssertionLines {
public:
    // Allows assertion lines while the object lives; fails the test at the end of the scope when
    // fewer than `atLeast` came.
    explicit ExpectAssertionLines(int atLeast = 1);
    ~ExpectAssertionLines();
    ExpectAssertionLines(const ExpectAssertionLines&) = delete;
    ExpectAssertionLines& operator=(const ExpectAssertionLines&) = delete;

    // The assertion lines seen since the object was made, in order.
    std::vector<std::string> lines() const;

private:
    int atLeast_;
    size_t first_; // index of the first line of this scope in the listener's record
};

// Installs the listener into GoogleTest; TestMain.cpp calls it once. With `strict` false the
// lines are recorded for ExpectAssertionLines but never fail a test.
void installAssertionLineListener(bool strict);

} // namespace testsupport
