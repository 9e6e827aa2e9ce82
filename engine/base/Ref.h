#pragma once
// Reference-counted engine objects. Every node, action, listener and touch is a Ref.
//
// Ownership rules:
// - A new Ref starts with a count of 1, owned by whoever made it.
// - Static `create` functions hand out autoreleased objects: the autorelease pool drops that
//   first reference at the end of the frame, so an object nobody retained by then is freed.
// - Holders keep a reference (retain / release, or RefPtr); a node owns its children.
// The count is atomic because worker threads (HTTP transfers) drop references of shared
// requests too; everything else about a Ref is main-thread only.

#include <atomic>
#include <new>

namespace engine {

class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    // Adds one reference.
    void retain();
    // Drops one reference; the object deletes itself when none is left.
    void release();
    // Queues one release for the end of the frame (the autorelease pool) and returns this.
    Ref* autorelease();
    unsigned int getReferenceCount() const;

protected:
    Ref();

private:
    std::atomic<unsigned int> referenceCount_{1};
};

// Allocates T, runs its `init(args...)` and hands it out autoreleased; returns nullptr (and
// frees the object) when `init` fails. Subclasses write their `create` functions with it:
//     static MyLayer* create(int level) { return engine::createAutoreleased<MyLayer>(level); }
template <class T, class... Args>
T* createAutoreleased(Args&&... args) {
    T* object = new (std::nothrow) T();
    if (object == nullptr) return nullptr;
    if (!object->init(static_cast<Args&&>(args)...)) {
        object->release();
        return nullptr;
    }
    object->autorelease();
    return object;
}

} // namespace engine

// Declares `static Type* create()` built on `Type::init()`, the usual two-step creation.
#define ENGINE_CREATE_FUNC(Type) \
    static Type* create() { return ::engine::createAutoreleased<Type>(); }
