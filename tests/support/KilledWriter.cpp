/*
 * Forks a child that repeats a step and reports each finished number through a pipe, while the
 * parent counts reports, kills the child and returns the last number received.
 */
#include "support/KilledWriter.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

namespace {

[[noreturn]] void writeForever(int first, int reportFd, const StepWriter& writeStep) {
    for (int step = first;; ++step) {
        writeStep(step);
        // The report follows the finished step, so a kill between the two leaves a finished step
        // unreported. _exit skips the exit handlers and buffered output inherited from the test
        // program.
        if (::write(reportFd, &step, sizeof step) != static_cast<ssize_t>(sizeof step)) ::_exit(3);
    }
}

} // namespace

int writeAndKill(int first, int count, int delayMicros, const StepWriter& writeStep) {
    int fds[2];
    if (::pipe(fds) != 0) {
        ADD_FAILURE() << "no pipe for the writer";
        return -1;
    }
    const pid_t child = ::fork();
    if (child < 0) {
        ADD_FAILURE() << "the writer could not be started";
        ::close(fds[0]);
        ::close(fds[1]);
        return -1;
    }
    if (child == 0) {
        ::close(fds[0]);
        writeForever(first, fds[1], writeStep);
    }
    ::close(fds[1]);
    // With no report at all the result is first - 1. Reports still in the pipe after the kill are
    // read too, until the closed write end stops the loop.
    int last = first - 1;
    int step = 0;
    for (int received = 0; received < count && ::read(fds[0], &step, sizeof step) == static_cast<ssize_t>(sizeof step);
         ++received) {
        last = step;
    }
    if (delayMicros > 0) ::usleep(static_cast<useconds_t>(delayMicros));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    while (::read(fds[0], &step, sizeof step) == static_cast<ssize_t>(sizeof step)) last = step;
    ::close(fds[0]);
    if (!WIFSIGNALED(status) || WTERMSIG(status) != SIGKILL) {
        ADD_FAILURE() << "the writer ended on its own with status " << status;
        return -1;
    }
    return last;
}

} // namespace testsupport
