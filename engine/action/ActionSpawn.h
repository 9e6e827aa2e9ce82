#pragma once
// Runs actions together; it lasts as long as the longest, and each part ends at its own time.
// Creation follows Sequence (trailing nullptr allowed; a missing part fails).

#include <cstddef>
#include <vector>

#include "engine/action/ActionInterval.h"
#include "engine/action/ActionSequence.h"
#include "engine/base/RefPtr.h"

namespace engine {

class Spawn : public ActionInterval {
public:
    template <class... Parts>
    static Spawn* create(Parts... parts) {
        std::vector<FiniteTimeAction*> list;
        (detail::appendPart(list, parts), ...);
        return createWithVector(list);
    }
    static Spawn* createWithVector(const std::vector<FiniteTimeAction*>& parts);
    bool init(const std::vector<FiniteTimeAction*>& parts);

    void startWithTarget(Node* target) override;
    void update(float progress) override;
    void stop() override;
    Spawn* clone() const override;
    Spawn* reverse() const override; // nullptr when a part has no reverse

private:
    enum class PartState : unsigned char { Waiting,
                                           Running,
                                           Finished };
    std::vector<RefPtr<FiniteTimeAction>> parts_;
    std::vector<PartState> states_;
};

} // namespace engine
