#include "engine/action/ActionCallFunc.h"

#include "engine/base/RefPtr.h"

namespace engine {

CallFunc* CallFunc::create(std::function<void()> function) {
    return createAutoreleased<CallFunc>(std::move(function));
}

bool CallFunc::init(std::function<void()> function) {
    function_ = std::move(function);
    return true;
}

void CallFunc::update(float /*progress*/) {
    if (!function_) return;
    // The call may drop the last reference to this action (stopAllActions on a node the
    // action no longer runs on); keep it alive for the duration of the call.
    RefPtr<CallFunc> keepAlive(this);
    function_();
}

CallFunc* CallFunc::clone() const {
    return create(function_);
}

CallFunc* CallFunc::reverse() const {
    return create(function_);
}

CallFuncN* CallFuncN::create(std::function<void(Node*)> function) {
    return createAutoreleased<CallFuncN>(std::move(function));
}

bool CallFuncN::init(std::function<void(Node*)> function) {
    function_ = std::move(function);
    return true;
}

void CallFuncN::update(float /*progress*/) {
    if (!function_) return;
    RefPtr<CallFuncN> keepAlive(this);
    function_(target_);
}

CallFuncN* CallFuncN::clone() const {
    return create(function_);
}

CallFuncN* CallFuncN::reverse() const {
    return create(function_);
}

} // namespace engine
