#pragma once
// The two-step creation of a drawable node whose initialiser is not a plain init(args): make the
// object, run the given initialisation on it, and hand it out autoreleased, or free it and hand
// out null when the initialisation failed.
//     return createNodeWith<Sprite>([&](Sprite& s) { return s.initWithFile(filename); });

#include <new>

namespace engine {

template <class T, class Initialise>
T* createNodeWith(Initialise&& initialise) {
    T* node = new (std::nothrow) T();
    if (node == nullptr) return nullptr;
    if (!initialise(*node)) {
        node->release();
        return nullptr;
    }
    node->autorelease();
    return node;
}

} // namespace engine
