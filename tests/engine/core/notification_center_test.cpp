/*
 * Checks the notification center: observers are registered under a target pointer and a name, and
 * a post calls those of that name in registration order. The callbacks append to a list of
 * strings, which shows who was called and when. Adding and removing observers during a post is
 * covered as well, as is removing a target under all its names.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/EngineTest.h"
#include "engine/core/NotificationCenter.h"
#include "engine/core/Node.h"

namespace {

using engine::NotificationCenter;
using enginetest::EngineTest;

class NotificationCenterTest : public EngineTest {
protected:
    NotificationCenter* center() { return NotificationCenter::getInstance(); }
    // Only the addresses matter: they serve as distinct targets, and the values are never read.
    int observers[5] = {};
    std::vector<std::string> heard;
};

TEST_F(NotificationCenterTest, PostsCallTheObserversOfTheNameInRegistrationOrderWithTheObject) {
    engine::Node* payload = engine::Node::create();
    engine::Ref* received = nullptr;
    center()->addObserver(&observers[1], "reward", [&](engine::Ref* object) {
        heard.push_back("1");
        received = object;
    });
    center()->addObserver(&observers[0], "reward", [&](engine::Ref*) { heard.push_back("0"); });
    center()->addObserver(&observers[2], "other", [&](engine::Ref*) { heard.push_back("other"); });
    // Same target and name as an earlier entry, so this registration is ignored and "twice" is
    // never heard.
    center()->addObserver(&observers[0], "reward", [&](engine::Ref*) { heard.push_back("twice"); });
    center()->postNotification("reward", payload);
    EXPECT_EQ(heard, (std::vector<std::string>{"1", "0"}));
    EXPECT_EQ(received, payload);
    center()->postNotification("nobody");
    EXPECT_EQ(heard.size(), 2u);
}

TEST_F(NotificationCenterTest, ObserversRemovedDuringAPostAreNotCalledAndNewOnesWaitForTheNext) {
    center()->addObserver(&observers[0], "n", [&](engine::Ref*) {
        heard.push_back("0");
        // The running callback goes on to use its captures after this, so removing it must not
        // destroy it in mid-call.
        center()->removeObserver(&observers[0], "n"); // itself
        center()->removeAllObservers(&observers[2]);  // one later in the list
        center()->addObserver(&observers[3], "n", [&](engine::Ref*) { heard.push_back("3"); });
    });
    center()->addObserver(&observers[1], "n", [&](engine::Ref*) { heard.push_back("1"); });
    center()->addObserver(&observers[2], "n", [&](engine::Ref*) { heard.push_back("2"); });
    center()->postNotification("n");
    EXPECT_EQ(heard, (std::vector<std::string>{"0", "1"}));
    heard.clear();
    center()->postNotification("n");
    // 0 and 2 are gone, and 3 comes last because it was registered after 1.
    EXPECT_EQ(heard, (std::vector<std::string>{"1", "3"}));
}

TEST_F(NotificationCenterTest, RemovingAllObserversOfATargetCountsThem) {
    center()->addObserver(&observers[0], "a", [](engine::Ref*) {});
    center()->addObserver(&observers[0], "b", [](engine::Ref*) {});
    center()->addObserver(&observers[1], "a", [](engine::Ref*) {});
    EXPECT_EQ(center()->removeAllObservers(&observers[0]), 2);
    EXPECT_FALSE(center()->hasObserver(&observers[0], "a"));
    EXPECT_TRUE(center()->hasObserver(&observers[1], "a"));
    // Counts over the whole center, so an observer left by an earlier test would break this check.
    EXPECT_EQ(center()->getObserverCount(), 1u);
}

} // namespace
