#include "engine/base/AutoreleasePool.h"

#include <algorithm>

#include "engine/base/Ref.h"

namespace engine {

AutoreleasePool& AutoreleasePool::getInstance() {
    static AutoreleasePool pool;
    return pool;
}

void AutoreleasePool::addObject(Ref* object) {
    objects_.push_back(object);
}

void AutoreleasePool::clear() {
    // Releasing can free objects whose destructors autorelease others; keep draining until
    // nothing is left, working on a detached batch so that the vector is never modified while
    // it is being walked.
    std::vector<Ref*> batch;
    while (!objects_.empty()) {
        batch.swap(objects_);
        for (Ref* object : batch) object->release();
        batch.clear();
    }
}

bool AutoreleasePool::contains(const Ref* object) const {
    return std::find(objects_.begin(), objects_.end(), object) != objects_.end();
}

} // namespace engine
