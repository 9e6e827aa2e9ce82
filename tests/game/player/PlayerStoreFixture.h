#pragma once
// A fresh key-value store in a fresh writable folder for each test, with the settings store
// and the player data made anew on first use and every installed hook removed afterwards.

#include "engine/storage/KeyValueStore.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>

class PlayerStoreFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    engine::KeyValueStore& store() { return engine::KeyValueStore::getInstance(); }
    // The raw string entry under the Base64 text of `key` ("" when absent).
    std::string rawEncodedEntry(const std::string& key);
    // The key as the settings store writes it (its Base64 text).
    static std::string encodedKey(const std::string& key);
    // From now on the store file refuses every write of the entry `storedKey` (as the file
    // holds the key), as a full disk or a broken page might refuse it: the write fails, the rest
    // of the file takes writes. False when the file could not be set up so.
    bool refuseWritesOf(const std::string& storedKey);
    // The file takes every write again.
    bool acceptWritesAgain();
    // What the next start of the game reads: the store closed (changes still unsaved are
    // lost, as in a kill) and opened again, the game's objects made anew.
    void restartGame();

private:
    testsupport::ScopedWritableDir writable_;
    int refusals_ = 0;
};
