#pragma once
// A program run as a child process with its standard output read back; killed and reaped when
// the object dies, pass or fail.

#include <string>
#include <sys/types.h>
#include <vector>

namespace servertest {

class ChildProcess {
public:
    // arguments[0] is the program's path.
    explicit ChildProcess(std::vector<std::string> arguments);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // The next line of standard output, waiting up to the bound; empty when none came.
    std::string nextLine(int waitMilliseconds = 10000);
    // Sends the signal and returns the exit status (-1 when it did not exit normally).
    int stopWith(int signal);
    // Waits for the program to end; its exit status (-1 when it did not exit normally).
    int exitStatus();
    pid_t pid() const { return pid_; }

private:
    pid_t pid_ = -1;
    int output_ = -1;
    std::string buffered_;
};

} // namespace servertest
