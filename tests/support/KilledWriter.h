#pragma once
// A writer killed with SIGKILL in the middle of its writes, as a phone kills a game: the writer
// runs in a forked child, reports each finished step to the test through a pipe, and is killed
// after a given number of reports (and a further delay, so the kill lands anywhere in a step).

#include <functional>

namespace testsupport {

// Writes steps `first`, `first + 1`, ... forever in the child; `report(step)` tells the test
// that the step is finished (acknowledged).
using StepWriter = std::function<void(int step)>;

// Runs `writeStep` in a child for steps from `first` on, kills it `delayMicros` after its
// `count`th report and returns the last step it reported (every report that reached the pipe
// before the kill), or -1 (a test failure) when the child could not run or ended on its own.
// A step whose writeStep returns normally is reported; a child that cannot report exits.
int writeAndKill(int first, int count, int delayMicros, const StepWriter& writeStep);

} // namespace testsupport
