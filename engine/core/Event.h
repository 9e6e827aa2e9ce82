#pragma once
// Events handed to listeners: touches and named custom events. An event lives for the duration
// of one dispatch; listeners must not keep it.

#include <string>
#include <vector>

namespace engine {

class Node;
class Touch;

class Event {
public:
    enum class Type { Touch,
                      Custom };

    explicit Event(Type type) : type_(type) {}
    virtual ~Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    Type getType() const { return type_; }
    // Stops the dispatch after the current listener.
    void stopPropagation() { stopped_ = true; }
    bool isStopped() const { return stopped_; }
    // The node of the scene-graph listener being called (nullptr for fixed priority).
    Node* getCurrentTarget() const { return currentTarget_; }
    void setCurrentTarget(Node* target) { currentTarget_ = target; }

private:
    Type type_;
    bool stopped_ = false;
    Node* currentTarget_ = nullptr;
};

class EventTouch : public Event {
public:
    enum class EventCode { BEGAN,
                           MOVED,
                           ENDED,
                           CANCELLED };

    EventTouch(EventCode code, Touch* touch) : Event(Type::Touch), code_(code), touch_(touch) {}
    EventCode getEventCode() const { return code_; }
    Touch* getTouch() const { return touch_; }

private:
    EventCode code_;
    Touch* touch_;
};

class EventCustom : public Event {
public:
    explicit EventCustom(std::string name, void* userData = nullptr)
        : Event(Type::Custom), name_(std::move(name)), userData_(userData) {}
    const std::string& getEventName() const { return name_; }
    void* getUserData() const { return userData_; }

private:
    std::string name_;
    void* userData_;
};

} // namespace engine
