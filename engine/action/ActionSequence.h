#pragma once
// Runs actions one after the other. Parts that end within a step are finished (set to their
// end and stopped) before the next starts in that same step, so instant parts fire in the frame
// where the part before them ends. Sequences run forward only.
//
//     node->runAction(Sequence::create(MoveTo::create(0.3f, to), RemoveSelf::create(),
//                                      CallFunc::create(done), nullptr));
// A trailing nullptr is allowed and ignored; any other missing part (a failed create or
// reverse) makes create return nullptr with an assertion line.

#include <cstddef>
#include <vector>

#include "engine/action/ActionInterval.h"
#include "engine/base/RefPtr.h"

namespace engine {

namespace detail {
inline void appendPart(std::vector<FiniteTimeAction*>& parts, FiniteTimeAction* part) {
    parts.push_back(part);
}
inline void appendPart(std::vector<FiniteTimeAction*>& /*parts*/, std::nullptr_t) {}
} // namespace detail

class Sequence : public ActionInterval {
public:
    template <class... Parts>
    static Sequence* create(Parts... parts) {
        std::vector<FiniteTimeAction*> list;
        (detail::appendPart(list, parts), ...);
        return createWithVector(list);
    }
    static Sequence* createWithVector(const std::vector<FiniteTimeAction*>& parts);
    bool init(const std::vector<FiniteTimeAction*>& parts);

    void startWithTarget(Node* target) override;
    void update(float progress) override;
    void stop() override;
    Sequence* clone() const override;
    // The reversed parts in reverse order; nullptr when a part has no reverse.
    Sequence* reverse() const override;

private:
    std::vector<RefPtr<FiniteTimeAction>> parts_;
    std::vector<float> ends_; // time from the start at which each part ends
    size_t current_ = 0;
    bool currentStarted_ = false;
};

} // namespace engine
