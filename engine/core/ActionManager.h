#pragma once
// Runs the actions of every node, once per frame, before the nodes' own updates.
//
// Nodes are stepped in the order their first running action arrived, and each node's actions
// in the order they were run. The manager retains a node while it has actions, so an action
// whose callback removes its own node (or the node's last owner) finishes its step safely.
// Actions started, stopped or paused from inside a step take effect at once for what has not
// been stepped yet; new actions get their first step in the next frame. Main thread only.

#include <cstddef>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace engine {

class Action;
class Node;

class ActionManager {
public:
    ActionManager();
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    // Starts the action on the target. `paused` applies when the target is new to the manager
    // and not paused already.
    void addAction(Action* action, Node* target, bool paused);

    // Stopping calls each action's stop() and drops it.
    void removeAllActions();
    void removeAllActionsFromTarget(Node* target);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsByTag(int tag, Node* target);
    // Drops the target's actions and its paused state; for a node that is being destroyed.
    void forgetTarget(Node* target);

    Action* getActionByTag(int tag, const Node* target) const;
    size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    size_t getNumberOfRunningActions() const;
    // The target's running actions that end by themselves (repeats for ever left out).
    size_t getNumberOfEndingActionsInTarget(const Node* target) const;

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(const Node* target) const;

    void update(float dt);

private:
    struct TargetEntry;

    TargetEntry* findEntry(const Node* target) const;
    void removeAt(TargetEntry& entry, size_t index);
    void compact();

    std::vector<std::unique_ptr<TargetEntry>> targets_;
    std::unordered_map<const Node*, TargetEntry*> byTarget_;
    std::unordered_set<const Node*> pausedTargets_;
    bool updating_ = false;
    bool needsCompaction_ = false;
};

} // namespace engine
