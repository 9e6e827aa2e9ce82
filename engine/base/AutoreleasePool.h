#pragma once
// The pool behind Ref::autorelease: it holds one pending release per autorelease call and
// performs them when drained. The Director drains it once at the end of every frame; tests
// drain it themselves. Main thread only.

#include <cstddef>
#include <vector>

namespace engine {

class Ref;

class AutoreleasePool {
public:
    static AutoreleasePool& getInstance();

    // Queues one release of the object (the object is not retained again).
    void addObject(Ref* object);
    // Performs every queued release. Objects autoreleased while draining (from destructors)
    // are released too, before it returns.
    void clear();
    // True when the object has a release queued.
    bool contains(const Ref* object) const;
    size_t size() const { return objects_.size(); }

private:
    std::vector<Ref*> objects_;
};

} // namespace engine
