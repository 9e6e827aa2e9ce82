/*
 * Exercises reference counting: manual retain and release, the autorelease pool, creation through
 * a factory and the RefPtr holder. An object starts with one reference, which autorelease() hands
 * to the pool to give up at its next clear(). Probe bumps an outside counter in its destructor, so
 * a test can observe a deletion without touching the dead object. The pool is a singleton shared
 * by the tests, so they clear what they put in.
 */
#include <gtest/gtest.h>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"

namespace {

// Counts destructions, so that tests see exactly when an object dies.
class Probe : public engine::Ref {
public:
    // The counter must outlive the probe; null means its death goes uncounted, as for probes made
    // by create().
    explicit Probe(int* destroyed = nullptr) : destroyed_(destroyed) {}
    ~Probe() override {
        if (destroyed_) ++*destroyed_;
    }
    bool init(bool succeed) { return succeed; }
    bool init() { return true; }
    static Probe* create(bool succeed) { return engine::createAutoreleased<Probe>(succeed); }

    int* destroyed_;
};

// A Ref whose destructor autoreleases another object, as a node dropping its last child does.
class ChainProbe : public engine::Ref {
public:
    ChainProbe(engine::Ref* next) : next_(next) {}
    ~ChainProbe() override {
        // When the pool's clear() deletes this object, this adds a new entry to the pool in the
        // middle of draining.
        if (next_) next_->autorelease();
    }
    engine::Ref* next_;
};

TEST(RefTest, ReleaseOfTheLastReferenceDeletes) {
    int destroyed = 0;
    auto* probe = new Probe(&destroyed);
    EXPECT_EQ(probe->getReferenceCount(), 1u);
    probe->retain();
    probe->release();
    EXPECT_EQ(destroyed, 0);
    probe->release();
    EXPECT_EQ(destroyed, 1);
}

TEST(RefTest, AutoreleasedObjectDiesWhenThePoolDrainsUnlessRetained) {
    int destroyed = 0;
    auto* kept = new Probe(&destroyed);
    auto* dropped = new Probe(&destroyed);
    kept->autorelease();
    dropped->autorelease();
    // The count is now 2: the pool's reference and this one. The clear takes the pool's, leaving 1
    // for kept and 0 for dropped.
    kept->retain();
    EXPECT_TRUE(engine::AutoreleasePool::getInstance().contains(dropped));
    engine::AutoreleasePool::getInstance().clear();
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(kept->getReferenceCount(), 1u);
    kept->release();
    EXPECT_EQ(destroyed, 2);
}

TEST(RefTest, PoolAlsoReleasesWhatDestructorsAutoreleaseWhileDraining) {
    int destroyed = 0;
    auto* last = new Probe(&destroyed);
    auto* first = new ChainProbe(last);
    first->autorelease();
    // One call has to carry on until the pool is empty: deleting first adds last, which must go as
    // well.
    engine::AutoreleasePool::getInstance().clear();
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(engine::AutoreleasePool::getInstance().size(), 0u);
}

TEST(RefTest, CreateHandsOutAutoreleasedOrNothingWhenInitFails) {
    EXPECT_EQ(Probe::create(false), nullptr);
    EXPECT_EQ(engine::AutoreleasePool::getInstance().size(), 0u);

    Probe* made = Probe::create(true);
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(engine::AutoreleasePool::getInstance().contains(made));
    engine::AutoreleasePool::getInstance().clear();
}

TEST(RefTest, RefPtrHoldsOneReferenceThroughCopiesMovesAndSelfReset) {
    int destroyed = 0;
    auto* probe = new Probe(&destroyed);
    {
        engine::RefPtr<Probe> first(probe);
        probe->release(); // the holder has the only reference now
        EXPECT_EQ(probe->getReferenceCount(), 1u);
        engine::RefPtr<Probe> copy = first;
        EXPECT_EQ(probe->getReferenceCount(), 2u);
        // A move takes over the source's reference, so the count stays at 2 and copy becomes
        // empty.
        engine::RefPtr<Probe> moved = std::move(copy);
        EXPECT_EQ(probe->getReferenceCount(), 2u);
        EXPECT_FALSE(copy);
        moved.reset(probe); // resetting to the same object must not free it
        EXPECT_EQ(probe->getReferenceCount(), 2u);
        // Leaves moved as the sole holder; its destructor at the end of the block frees the probe.
        first = nullptr;
        EXPECT_EQ(destroyed, 0);
    }
    EXPECT_EQ(destroyed, 1);
}

} // namespace
