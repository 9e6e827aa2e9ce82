// A writer process killed with SIGKILL in the middle of a stream of writes: when the store is
// opened again, every write that had returned is there, and nothing is torn.
#include "engine/storage/KeyValueStore.h"

#include "support/KilledWriter.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <unistd.h>

namespace {

using engine::KeyValueStore;

// Long values (up to a few pages of the file each) whose every byte depends on the index,
// so a half-written or mixed-up value cannot pass for a whole one.
std::string valueFor(int index) {
    const size_t length = 16 + static_cast<size_t>(index) * 7919 % 6000;
    std::string value = std::to_string(index) + ":";
    while (value.size() < length) value.push_back(static_cast<char>('A' + (index + value.size()) % 53));
    return value;
}

std::string keyFor(int index) { return "entry" + std::to_string(index); }

// One step: an entry, then the index of the last one written.
void writeEntry(KeyValueStore& store, int index) {
    if (!store.setStringForKey(keyFor(index), valueFor(index))) ::_exit(2);
    if (!store.setIntegerForKey("last_written", index)) ::_exit(2);
}

TEST(KilledWriter, EveryReturnedWriteSurvivesAndNoneIsTorn) {
    testsupport::TempDir dir;
    const std::string path = dir.file("store.sqlite");
    int next = 0;
    // Several rounds on the same file, so recovery of a log left by a kill is also exercised.
    for (int round = 0; round < 4; ++round) {
        const int acknowledged = testsupport::writeAndKill(next, 600 + round * 173, 0, [&path](int index) {
            // Opened once in each writer child, on its first step (the test itself never
            // calls this).
            static KeyValueStore store(path);
            writeEntry(store, index);
        });
        ASSERT_GE(acknowledged, next) << "round " << round;

        KeyValueStore store(path);
        ASSERT_TRUE(store.isPersistent());
        for (int i = 0; i <= acknowledged; ++i) {
            ASSERT_EQ(store.getStringForKey(keyFor(i), "<missing>"), valueFor(i))
                << "entry " << i << " of round " << round;
        }
        // The write in flight at the kill is either absent or whole.
        const int inFlight = acknowledged + 1;
        if (store.hasKey(keyFor(inFlight))) {
            EXPECT_EQ(store.getStringForKey(keyFor(inFlight)), valueFor(inFlight));
        }
        EXPECT_FALSE(store.hasKey(keyFor(inFlight + 1)));
        const int lastWritten = store.getIntegerForKey("last_written", -1);
        EXPECT_GE(lastWritten, acknowledged);
        EXPECT_LE(lastWritten, inFlight);
        EXPECT_TRUE(store.hasKey(keyFor(lastWritten)));
        next = inFlight; // the next writer starts by writing the one that was in flight
    }
}

} // namespace
