// Start-up and memory of the desktop game, measured on whole processes:
//  - LaunchToFirstFrame: from just before the process is spawned to the first frame of the
//    launch screen drawn offscreen (the probe reports the moment); target under 300 ms.
//  - HeadlessAutoplayPeakMemory: the peak resident set of a headless autoplay game of 60 game
//    seconds, as its summary reports it; target under 150 MB.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

long long monotonicNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// Runs the program with its standard output into a pipe; the output, or empty on failure.
std::string runAndRead(const char* const* argv, long long* spawnedAt) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", 0, 0);
    pid_t child = -1;
    *spawnedAt = monotonicNanoseconds();
    int failed = posix_spawn(&child, argv[0], &actions, nullptr, const_cast<char* const*>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    std::string output;
    char buffer[4096];
    ssize_t got = 0;
    while (failed == 0 && (got = read(pipeEnds[0], buffer, sizeof buffer)) > 0) output.append(buffer, static_cast<size_t>(got));
    close(pipeEnds[0]);
    int status = 0;
    if (failed == 0) waitpid(child, &status, 0);
    return failed == 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0 ? output : std::string();
}

void LaunchToFirstFrame(benchmark::State& state) {
    setenv("GAME_WRITABLE_DIR", "/tmp/stackfall-bench-data", 1);
    const char* argv[] = {LAUNCH_PROBE_PATH, nullptr};
    for (auto _ : state) {
        long long spawnedAt = 0;
        std::string output = runAndRead(argv, &spawnedAt);
        if (output.empty()) {
            state.SkipWithError("the launch probe failed");
            return;
        }
        state.SetIterationTime(static_cast<double>(std::atoll(output.c_str()) - spawnedAt) / 1e9);
    }
}
BENCHMARK(LaunchToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

void HeadlessAutoplayPeakMemory(benchmark::State& state) {
    setenv("GAME_WRITABLE_DIR", "/tmp/stackfall-bench-data", 1);
    const char* argv[] = {STACKFALL_PATH, "--headless", "--autoplay", "60", "--shots", "/tmp/stackfall-bench-shots", nullptr};
    for (auto _ : state) {
        long long spawnedAt = 0;
        std::string output = runAndRead(argv, &spawnedAt);
        size_t at = output.find("peak resident memory: ");
        if (at == std::string::npos) {
            state.SkipWithError("the autoplay run failed");
            return;
        }
        state.counters["peak_MB"] = std::atof(output.c_str() + at + 22);
    }
}
BENCHMARK(HeadlessAutoplayPeakMemory)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace
