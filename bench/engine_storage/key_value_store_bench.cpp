// Key-value store: durable writes per second (each one a committed transaction in the file)
// and reads from the in-memory mirror. Writes are timed by the wall clock, since they wait
// on the file system. The store file lives in a fresh folder under $TMPDIR (or /tmp), on
// whatever disk that is.
#include "engine/storage/KeyValueStore.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using engine::KeyValueStore;

// Owns one temporary directory for the length of a benchmark. Declare it before the store, as the
// benchmarks here do: locals are destroyed in reverse order, so the store goes first and its
// folder is deleted afterwards.
class ScratchFolder {
public:
    ScratchFolder() {
        const char* base = std::getenv("TMPDIR");
        // An unset or empty TMPDIR falls back to /tmp. mkdtemp replaces the six trailing X
        // characters in place, so the pattern has to be a writable string that ends with them.
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/kvbench-XXXXXX";
        if (::mkdtemp(pattern.data()) != nullptr) path_ = pattern;
    }
    ~ScratchFolder() {
        std::error_code ignored;
        // path_ is empty when mkdtemp failed, and then there is nothing to remove. The error_code
        // overload keeps a failed removal from throwing out of the destructor.
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    std::string file(const char* name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

// Keys are built before the timed loops, so formatting them is not part of the measured cost.
std::vector<std::string> makeKeys(int count) {
    std::vector<std::string> keys;
    for (int i = 0; i < count; ++i) keys.push_back("userdata_key_" + std::to_string(i));
    return keys;
}

void BM_DurableIntegerWrite(benchmark::State& state) {
    ScratchFolder folder;
    KeyValueStore store(folder.file("store.sqlite"));
    const std::vector<std::string> keys = makeKeys(64);
    int i = 0;
    for (auto _ : state) {
        // The first 64 iterations use new keys and later ones overwrite: i = 70 stores 70 under
        // key 6, which held 6, so the value changes every time.
        if (!store.setIntegerForKey(keys[static_cast<size_t>(i) % keys.size()], i)) {
            state.SkipWithError("write failed");
            // SkipWithError only marks the run as failed; the loop has to be left explicitly.
            break;
        }
        ++i;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DurableIntegerWrite)->UseRealTime();

void BM_DurableStringWrite(benchmark::State& state) {
    ScratchFolder folder;
    KeyValueStore store(folder.file("store.sqlite"));
    const std::vector<std::string> keys = makeKeys(64);
    std::string value(static_cast<size_t>(state.range(0)), 'x');
    int i = 0;
    for (auto _ : state) {
        // Changes one byte per iteration so a key is not rewritten with its old text: with length
        // 32, i = 33 puts 'h' at index 1. The length must not be zero, because it is the divisor.
        value[static_cast<size_t>(i) % value.size()] = static_cast<char>('a' + i % 26);
        if (!store.setStringForKey(keys[static_cast<size_t>(i) % keys.size()], value)) {
            state.SkipWithError("write failed");
            break;
        }
        ++i;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DurableStringWrite)->Arg(32)->Arg(1024)->UseRealTime();

void BM_IntegerRead(benchmark::State& state) {
    ScratchFolder folder;
    KeyValueStore store(folder.file("store.sqlite"));
    const std::vector<std::string> keys = makeKeys(1000);
    // Filled before timing starts, so the loop's lookups are for keys already written.
    for (size_t k = 0; k < keys.size(); ++k) store.setIntegerForKey(keys[k], static_cast<int>(k));
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(store.getIntegerForKey(keys[i++ % keys.size()], -1));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_IntegerRead);

void BM_StringRead(benchmark::State& state) {
    ScratchFolder folder;
    KeyValueStore store(folder.file("store.sqlite"));
    const std::vector<std::string> keys = makeKeys(1000);
    for (const std::string& key : keys) store.setStringForKey(key, "player name of some length");
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(store.getStringForKey(keys[i++ % keys.size()], ""));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_StringRead);

// A literal key as game code passes it (a temporary string per call).
void BM_LiteralKeyRead(benchmark::State& state) {
    ScratchFolder folder;
    KeyValueStore store(folder.file("store.sqlite"));
    store.setIntegerForKey("userdata_coin", 300);
    for (auto _ : state) benchmark::DoNotOptimize(store.getIntegerForKey("userdata_coin", 0));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LiteralKeyRead);

} // namespace
