#pragma once
// A scrolling list of widgets, one after the other, top to bottom (vertical) or left to right
// (horizontal), with a margin between them. The rank board shows its rows in one.
//
// Items live in an inner container that moves as the list scrolls; the list clips them to its
// content rectangle. Scrolling: drag inside the list, or turn the mouse wheel over it. With
// bounce on, a drag may pull the content past its ends and it springs back when released.
// Vertical items are centred across the list, horizontal ones vertically.
//
// A drag that is let go while moving carries on, slowing down, until it stops or reaches an end.
//
// The scroll offset counts from the start of the list: 0 shows the first item at the top (or
// left); it runs up to the content length minus the list length.
//
// Reference counted; `create` hands out autoreleased lists. Main thread only.

#include "engine/base/RefPtr.h"
#include "engine/core/EventListener.h"
#include "engine/ui/Layout.h"

#include <vector>

namespace engine::ui {

class ListView : public Layout {
public:
    enum class Direction { VERTICAL,
                           HORIZONTAL };

    // Points scrolled per wheel step.
    static constexpr float kWheelStep = 40.0f;

    ENGINE_CREATE_FUNC(ListView)
    bool init() override;
    ~ListView() override;

    void setDirection(Direction direction);
    Direction getDirection() const { return direction_; }
    void setItemsMargin(float margin);
    float getItemsMargin() const { return itemsMargin_; }
    void setBounceEnabled(bool enabled) { bounce_ = enabled; }
    bool isBounceEnabled() const { return bounce_; }

    void pushBackCustomItem(Widget* item);
    void insertCustomItem(Widget* item, size_t index);
    void removeItem(size_t index);
    void removeLastItem();
    void removeAllItems();
    // The item at index, or null.
    Widget* getItem(size_t index) const;
    const std::vector<Widget*>& getItems() const { return items_; }
    // The index of the item, or -1.
    long getIndex(const Widget* item) const;

    Node* getInnerContainer() const { return inner_; }
    Size getInnerContainerSize() const;
    float getScrollOffset() const { return offset_; }
    float getMaxScrollOffset() const;
    // Scrolls by points along the list (positive: towards the end), clamped to the content.
    void scrollBy(float delta);
    void jumpToTop() { setScrollOffset(0.0f); }
    void jumpToBottom() { setScrollOffset(getMaxScrollOffset()); }
    void setScrollOffset(float offset);

    // Places the items again (after an item changed its size).
    void forceDoLayout();

    void setContentSize(const Size& size) override;
    void update(float dt) override;

    bool onTouchBegan(const Vec2& worldPoint) override;
    void onTouchMoved(const Vec2& worldPoint) override;
    // A widget inside the list tells it about the touch it took: the list holds still while
    // pressed and scrolls once the finger has moved kDragSlop along it. childTouchMoved answers
    // whether the list is scrolling (the widget then calls its press off).
    static constexpr float kDragSlop = 10.0f;
    void childTouchBegan(const Vec2& worldPoint);
    bool childTouchMoved(const Vec2& worldPoint);
    void childTouchEnded(const Vec2& worldPoint);
    void onTouchEnded(const Vec2& worldPoint) override;
    void onTouchCancelled(const Vec2& worldPoint) override;

protected:
    ListView() = default;
    template <class T, class... Args>
    friend T* ::engine::createAutoreleased(Args&&... args);

    Widget* createCloneInstance() const override;
    void copySpecialProperties(const Widget* source) override;

private:
    void layoutItems();
    void applyOffset();
    float contentLength() const;
    float listLength() const;
    // How far a drag may pull past either end while bouncing.
    float overscrollAllowance() const { return bounce_ ? listLength() / 3.0f : 0.0f; }
    void onWheel(const Vec2& location, float steps);
    void startDrag(const Vec2& worldPoint);
    void dragTo(const Vec2& worldPoint);

    Node* inner_ = nullptr;      // internal child
    std::vector<Widget*> items_; // held by the inner container
    Direction direction_ = Direction::VERTICAL;
    float itemsMargin_ = 0.0f;
    bool bounce_ = false;
    float offset_ = 0.0f;
    bool dragging_ = false;
    bool childScrolling_ = false; // a child's press turned into a drag of the list
    Vec2 childTouchStart_;
    Vec2 lastDragPoint_;
    float dragSinceFrame_ = 0.0f; // offset moved by the finger since the last frame
    float velocity_ = 0.0f;       // points per second along the list
    RefPtr<EventListenerCustom> wheelListener_;
};

} // namespace engine::ui
