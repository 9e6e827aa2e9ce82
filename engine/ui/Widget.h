#pragma once
// The base of the designer widgets (buttons, images, texts, text fields, panels, list views):
// a node that can take touches, be enabled or disabled, tell listeners about its touches and
// clicks, and be cloned with its subtree (list rows are clones of a template row).
//
// Touches: while touch is enabled the widget has a one-by-one listener on itself (scene-graph
// priority, swallowing by default). A touch begins on the widget when the point lies inside
// its content rectangle, the widget and every ancestor are visible, no clipping ancestor cuts
// the point off, and the widget is enabled. The widget is highlighted while the finger stays
// inside; lifting it inside is a click. A disabled widget claims no touch and calls nobody.
//
// Inside a list view, a press that turns into a drag along the list scrolls the list instead:
// the widget's press is then called off (CANCELED, no click).
//
// Callbacks get the widget as sender and may remove it from its parent: it lives until the end
// of the frame. Reference counted; `create` hands out autoreleased widgets. Main thread only.

#include "engine/base/RefPtr.h"
#include "engine/core/EventListener.h"
#include "engine/core/Node.h"

#include <functional>
#include <string>
#include <vector>

namespace engine::ui {

class ListView;

// Where a widget's picture comes from: a loose file on the search paths, or a frame of the
// sprite-frame cache.
enum class TextureResType { LOCAL,
                            PLIST };

class Widget : public Node {
public:
    enum class TouchEventType { BEGAN,
                                MOVED,
                                ENDED,
                                CANCELED };
    using TouchEventCallback = std::function<void(Ref* sender, TouchEventType type)>;
    using ClickCallback = std::function<void(Ref* sender)>;

    ENGINE_CREATE_FUNC(Widget)
    bool init() override;
    ~Widget() override;

    // Touch handling on or off (off: the widget lets every touch through).
    virtual void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchEnabled_; }
    // A disabled widget keeps its listener but reacts to nothing; buttons show their disabled
    // picture.
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    // Whether a touch the widget claims is kept from the widgets below (default true).
    void setSwallowTouches(bool swallow);
    bool isSwallowTouches() const { return swallowTouches_; }
    // The pressed look; set by touches, settable by code.
    virtual void setHighlighted(bool highlighted);
    bool isHighlighted() const { return highlighted_; }

    // One callback of each kind; setting again replaces it, an empty function removes it.
    void addTouchEventListener(TouchEventCallback callback) { touchEventCallback_ = std::move(callback); }
    void addClickEventListener(ClickCallback callback) { clickCallback_ = std::move(callback); }

    // True when the point (world space) lies inside the content rectangle (never while the
    // widget is scaled to nothing).
    virtual bool hitTest(const Vec2& worldPoint) const;
    // True when every ancestor is visible and no clipping ancestor cuts the point off.
    bool isReachableAt(const Vec2& worldPoint) const;

    const Vec2& getTouchBeganPosition() const { return touchBeganPosition_; }
    const Vec2& getTouchMovePosition() const { return touchMovePosition_; }
    const Vec2& getTouchEndPosition() const { return touchEndPosition_; }

    // Whether this widget cuts off its children outside its content rectangle (panels and list
    // views can; plain widgets never do).
    virtual bool isClippingChildren() const { return false; }

    // A deep copy: the same kind of widget with the same properties, name, tag, transform and
    // callbacks, and copies of its children (widgets, sprites and plain nodes), not running.
    Widget* clone() const;

    // The widget touch handlers, public so that a list view can forward the touches a child
    // claimed to itself for scrolling. They return whether the touch was taken.
    virtual bool onTouchBegan(const Vec2& worldPoint);
    virtual void onTouchMoved(const Vec2& worldPoint);
    virtual void onTouchEnded(const Vec2& worldPoint);
    virtual void onTouchCancelled(const Vec2& worldPoint);

protected:
    Widget() = default;
    template <class T, class... Args>
    friend T* ::engine::createAutoreleased(Args&&... args);

    // Clone support: a fresh widget of the same class, then the class's own properties.
    virtual Widget* createCloneInstance() const;
    virtual void copySpecialProperties(const Widget* source);
    // Children that a widget makes for itself (its pictures, its title) are not cloned as
    // children: the clone makes its own. Widgets add such children through this.
    void addInternalChild(Node* child, int localZOrder);
    bool isInternalChild(const Node* child) const;
    // Forgets (and removes) an internal child.
    void removeInternalChild(Node* child);

    // Called after a state change that alters the look (enabled, highlighted).
    virtual void onStateChanged() {}

    void emitTouchEvent(TouchEventType type);

private:
    void registerListener();
    void unregisterListener();
    // The nearest list view above this widget (none for a list view itself).
    ListView* enclosingList() const;
    // Tells the list view about the end of the touch and forgets it.
    void endListTouch(const Vec2& worldPoint);
    // Ends the current press without a click.
    void callOffPress(const Vec2& worldPoint);
    std::vector<Node*> internalChildren_; // not owned: the node tree holds them

    bool touchEnabled_ = false;
    bool enabled_ = true;
    bool swallowTouches_ = true;
    bool highlighted_ = false;
    bool touchActive_ = false;
    RefPtr<Widget> scrollingList_; // the list view told about the current touch, if any
    TouchEventCallback touchEventCallback_;
    ClickCallback clickCallback_;
    RefPtr<EventListenerTouchOneByOne> listener_;
    Vec2 touchBeganPosition_;
    Vec2 touchMovePosition_;
    Vec2 touchEndPosition_;
};

} // namespace engine::ui
