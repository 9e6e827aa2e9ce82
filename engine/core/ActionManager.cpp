/*
 * Keeps one entry per node holding that node's actions, and steps them all from update(). Adding
 * an action files it in the entry and starts it. Stopping only marks its slot removed and calls
 * stop(), and compact() later erases marked slots and empty entries in one sweep. That split lets
 * a step add or stop actions freely: while updating_ is set the stop methods leave the sweep to
 * the end of update(), and otherwise they sweep at once.
 */
#include "engine/core/ActionManager.h"

#include <algorithm>

#include "engine/core/Action.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/core/Node.h"

namespace engine {

// One node and its actions in run order. liveCount is the number of slots not marked removed, so
// an entry can still hold slots while its count is 0; compact() then drops it, unless a new action
// has raised the count first. The entry retains its node, and byTarget_ points at the same heap
// object, which stays put when targets_ grows.
struct ActionManager::TargetEntry {
    struct Slot {
        RefPtr<Action> action;
        bool removed = false;
    };
    RefPtr<Node> target;
    std::vector<Slot> actions;
    size_t liveCount = 0;
    bool paused = false;
};

// Defined here because the vector of unique_ptr needs the complete TargetEntry.
ActionManager::ActionManager() = default;

ActionManager::~ActionManager() {
    removeAllActions();
}

ActionManager::TargetEntry* ActionManager::findEntry(const Node* target) const {
    auto found = byTarget_.find(target);
    return found == byTarget_.end() ? nullptr : found->second;
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (action == nullptr || target == nullptr) {
        ENGINE_ASSERT(false, "addAction: action or target is null");
        return;
    }
    TargetEntry* entry = findEntry(target);
    if (entry == nullptr) {
        auto created = std::make_unique<TargetEntry>();
        created->target = target;
        // A node paused earlier through pauseTarget() starts paused even when the argument is
        // false. For a node that already has an entry the argument is ignored.
        created->paused = paused || pausedTargets_.count(target) > 0;
        entry = created.get();
        byTarget_.emplace(target, entry);
        targets_.push_back(std::move(created));
    }
    // Slots marked removed don't count, so an action stopped during this frame may be run again
    // before the sweep.
    for (const TargetEntry::Slot& slot : entry->actions) {
        if (!slot.removed && slot.action.get() == action) {
            ENGINE_ASSERT(false, "addAction: the action already runs on this node");
            return;
        }
    }
    // The slot is filed before the action starts, so code run by startWithTarget() can already
    // find or stop it.
    entry->actions.push_back({RefPtr<Action>(action), false});
    ++entry->liveCount;
    action->startWithTarget(target);
}

void ActionManager::removeAt(TargetEntry& entry, size_t index) {
    TargetEntry::Slot& slot = entry.actions[index];
    if (slot.removed) return;
    // Marked before stop() runs, so a nested request to remove the same action returns early and
    // stop() is called once for this slot.
    slot.removed = true;
    --entry.liveCount;
    needsCompaction_ = true;
    // Keep the action alive across stop(): stop may run code that drops other references.
    RefPtr<Action> action = slot.action;
    action->stop();
}

void ActionManager::removeAllActions() {
    for (size_t i = 0; i < targets_.size(); ++i) {
        TargetEntry& entry = *targets_[i];
        for (size_t j = 0; j < entry.actions.size(); ++j) removeAt(entry, j);
    }
    if (!updating_) compact();
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    TargetEntry* entry = findEntry(target);
    if (entry == nullptr) return;
    for (size_t j = 0; j < entry->actions.size(); ++j) removeAt(*entry, j);
    if (!updating_) compact();
}

void ActionManager::removeAction(Action* action) {
    if (action == nullptr) return;
    // The lookup goes through the node the action was run on; an action with no original target
    // finds no entry, since addAction() refuses null nodes.
    TargetEntry* entry = findEntry(action->getOriginalTarget());
    if (entry == nullptr) return;
    for (size_t j = 0; j < entry->actions.size(); ++j) {
        if (!entry->actions[j].removed && entry->actions[j].action.get() == action) {
            removeAt(*entry, j);
            break;
        }
    }
    if (!updating_) compact();
}

// Stops just the first live match in run order.
void ActionManager::removeActionByTag(int tag, Node* target) {
    TargetEntry* entry = findEntry(target);
    if (entry == nullptr) return;
    for (size_t j = 0; j < entry->actions.size(); ++j) {
        if (!entry->actions[j].removed && entry->actions[j].action->getTag() == tag) {
            removeAt(*entry, j);
            break;
        }
    }
    if (!updating_) compact();
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
    TargetEntry* entry = findEntry(target);
    if (entry == nullptr) return;
    for (size_t j = 0; j < entry->actions.size(); ++j) {
        if (!entry->actions[j].removed && entry->actions[j].action->getTag() == tag) {
            removeAt(*entry, j);
        }
    }
    if (!updating_) compact();
}

void ActionManager::forgetTarget(Node* target) {
    // The set holds plain addresses, so one left behind would make a later node at the same
    // address start paused.
    pausedTargets_.erase(target);
    removeAllActionsFromTarget(target);
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    const TargetEntry* entry = findEntry(target);
    if (entry == nullptr) return nullptr;
    for (const TargetEntry::Slot& slot : entry->actions) {
        if (!slot.removed && slot.action->getTag() == tag) return slot.action.get();
    }
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    const TargetEntry* entry = findEntry(target);
    return entry == nullptr ? 0 : entry->liveCount;
}

size_t ActionManager::getNumberOfEndingActionsInTarget(const Node* target) const {
    const TargetEntry* entry = findEntry(target);
    if (entry == nullptr) return 0;
    size_t count = 0;
    for (const TargetEntry::Slot& slot : entry->actions)
        if (!slot.removed && slot.action && !slot.action->isEndless()) ++count;
    return count;
}

size_t ActionManager::getNumberOfRunningActions() const {
    size_t count = 0;
    for (const auto& entry : targets_) count += entry->liveCount;
    return count;
}

void ActionManager::pauseTarget(Node* target) {
    // The set remembers the pause even while the node has no entry; the entry's own flag is what
    // update() reads.
    pausedTargets_.insert(target);
    if (TargetEntry* entry = findEntry(target)) entry->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    pausedTargets_.erase(target);
    if (TargetEntry* entry = findEntry(target)) entry->paused = false;
}

bool ActionManager::isTargetPaused(const Node* target) const {
    return pausedTargets_.count(target) > 0;
}

void ActionManager::update(float dt) {
    if (updating_) return;
    updating_ = true;
    // Only what existed when the frame began is stepped; indexes stay valid because nothing
    // is erased until compact().
    const size_t targetCount = targets_.size();
    for (size_t i = 0; i < targetCount; ++i) {
        TargetEntry* entry = targets_[i].get();
        const size_t actionCount = entry->actions.size();
        // The pause flag is read again before each action, so a step that pauses its own node
        // holds back the node's remaining actions.
        for (size_t j = 0; j < actionCount && !entry->paused; ++j) {
            if (entry->actions[j].removed) continue;
            // A plain pointer is enough, because the slot keeps its reference until the sweep.
            // With three actions where the second ends, liveCount goes from 3 to 2 but the third
            // is still at index 2.
            Action* action = entry->actions[j].action.get();
            action->step(dt);
            // The step may have stopped this action, or added actions (moving the slots).
            if (!entry->actions[j].removed && action->isDone()) removeAt(*entry, j);
        }
    }
    updating_ = false;
    compact();
}

void ActionManager::compact() {
    if (!needsCompaction_) return;
    // Cleared first, so that removals made by destructors during the releases below can request
    // and run a sweep of their own.
    needsCompaction_ = false;
    // Dropping the last references may free nodes, whose destructors call back into this
    // manager; collect first, release after the lists are consistent again.
    std::vector<RefPtr<Action>> droppedActions;
    std::vector<std::unique_ptr<TargetEntry>> droppedTargets;
    for (auto& entry : targets_) {
        for (auto& slot : entry->actions) {
            if (slot.removed) droppedActions.push_back(std::move(slot.action));
        }
        std::erase_if(entry->actions, [](const TargetEntry::Slot& slot) { return slot.removed; });
    }
    for (auto& entry : targets_) {
        if (entry->liveCount == 0) {
            // The map key is taken from the entry, so it must be erased before the entry is moved
            // away. The move leaves a null pointer in targets_, which the erase below looks for.
            byTarget_.erase(entry->target.get());
            droppedTargets.push_back(std::move(entry));
        }
    }
    std::erase_if(targets_, [](const std::unique_ptr<TargetEntry>& entry) { return !entry; });
    droppedActions.clear();
    droppedTargets.clear();
}

} // namespace engine
