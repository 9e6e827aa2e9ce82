/*
 * Counts references atomically and deletes the object in the release that takes the count from 1
 * to 0.
 */
#include "engine/base/Ref.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"

namespace engine {

Ref::Ref() = default;

Ref::~Ref() = default;

void Ref::retain() {
    referenceCount_.fetch_add(1, std::memory_order_relaxed);
}

void Ref::release() {
    // The ordering makes other threads' writes before their releases visible to the thread that
    // deletes.
    const unsigned int before = referenceCount_.fetch_sub(1, std::memory_order_acq_rel);
    ENGINE_ASSERT(before > 0, "Ref released more often than retained");
    if (before == 1) delete this;
}

Ref* Ref::autorelease() {
    AutoreleasePool::getInstance().addObject(this);
    return this;
}

unsigned int Ref::getReferenceCount() const {
    return referenceCount_.load(std::memory_order_relaxed);
}

} // namespace engine
