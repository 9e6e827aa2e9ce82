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

private:
    testsupport::ScopedWritableDir writable_;
};
