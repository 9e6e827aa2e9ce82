/*
 * Scrolls a row or column of widgets by moving one inner node that holds them all. layoutItems
 * sizes that node and places the items in it, and applyOffset turns offset_ into its position; 0
 * shows the start and getMaxScrollOffset the end. Touches on the list and touches passed on from
 * its children both go through startDrag and dragTo, while update measures the drag speed, runs
 * the fling after release and springs the list back. The items_ order and the children of inner_
 * must change together, followed by layoutItems.
 */
#include "engine/ui/ListView.h"

#include "engine/core/Event.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListener.h"
#include "engine/core/MouseWheel.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

namespace {
// Bounds of a child in its parent's space, from its size, scale and anchor (rotation ignored:
// list items stand upright).
Size scaledSize(const Node* item) {
    // A negative scale mirrors an item but it takes up the same room, hence the absolute value:
    // 100 wide at scale -0.5 counts as 50.
    const Size& size = item->getContentSize();
    return Size(size.width * std::fabs(item->getScaleX()), size.height * std::fabs(item->getScaleY()));
}
// How fast a pulled list springs back (share of the gap closed per second).
constexpr float kBounceBackRate = 12.0f;
// A flung list loses this share of its speed per second, and stops below the minimum.
constexpr float kFlingDecay = 4.0f;
constexpr float kFlingMinSpeed = 10.0f;
} // namespace

bool ListView::init() {
    if (!Layout::init()) return false;
    setClippingEnabled(true);
    inner_ = Node::create();
    if (inner_ == nullptr) return false;
    addInternalChild(inner_, 0);
    setTouchEnabled(true);
    // The wheel event carries its data as an untyped pointer, so an event without data is ignored.
    // The list reads only the wheel axis that matches its direction.
    wheelListener_ = EventListenerCustom::create(kMouseWheelEventName, [this](EventCustom* event) {
        const auto* wheel = static_cast<const MouseWheelEvent*>(event->getUserData());
        if (wheel == nullptr) return;
        onWheel(wheel->location, direction_ == Direction::VERTICAL ? wheel->scrollY : wheel->scrollX);
    });
    if (wheelListener_) getEventDispatcher()->addEventListenerWithSceneGraphPriority(wheelListener_.get(), this);
    scheduleUpdate();
    return true;
}

ListView::~ListView() = default;

void ListView::setDirection(Direction direction) {
    direction_ = direction;
    layoutItems();
}

void ListView::setItemsMargin(float margin) {
    itemsMargin_ = margin;
    layoutItems();
}

void ListView::pushBackCustomItem(Widget* item) { insertCustomItem(item, items_.size()); }

// An item that already has a parent is refused, so one widget cannot be in two lists or twice in
// this one. An index past the end appends: 9 in a list of three becomes 3.
void ListView::insertCustomItem(Widget* item, size_t index) {
    if (item == nullptr || item->getParent() != nullptr) return;
    index = std::min(index, items_.size());
    inner_->addChild(item);
    items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(index), item);
    layoutItems();
}

void ListView::removeItem(size_t index) {
    if (index >= items_.size()) return;
    Widget* item = items_[index];
    items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(index));
    item->removeFromParent();
    layoutItems();
}

void ListView::removeLastItem() {
    if (!items_.empty()) removeItem(items_.size() - 1);
}

void ListView::removeAllItems() {
    // Careful: removing hands each item to the autorelease pool, so the pointers stay valid
    // while this loop runs.
    std::vector<Widget*> items;
    // Emptying items_ first means that the list already reports no items while the widgets are
    // leaving their parent.
    items.swap(items_);
    for (Widget* item : items) item->removeFromParent();
    offset_ = 0.0f;
    layoutItems();
}

Widget* ListView::getItem(size_t index) const { return index < items_.size() ? items_[index] : nullptr; }

long ListView::getIndex(const Widget* item) const {
    auto found = std::find(items_.begin(), items_.end(), item);
    return found == items_.end() ? -1 : static_cast<long>(found - items_.begin());
}

float ListView::listLength() const {
    const Size& size = getContentSize();
    return direction_ == Direction::VERTICAL ? size.height : size.width;
}

// Margins count only between items: three items of 100 with a margin of 10 make 300 + 20 = 320.
float ListView::contentLength() const {
    float total = 0.0f;
    for (const Widget* item : items_) {
        const Size size = scaledSize(item);
        total += direction_ == Direction::VERTICAL ? size.height : size.width;
    }
    if (items_.size() > 1) total += itemsMargin_ * static_cast<float>(items_.size() - 1);
    return total;
}

Size ListView::getInnerContainerSize() const { return inner_ ? inner_->getContentSize() : Size::ZERO; }

// Content of 320 in a list 200 long can scroll by 120; content shorter than the list gives 0 and
// stays at its start.
float ListView::getMaxScrollOffset() const { return std::max(0.0f, contentLength() - listLength()); }

void ListView::layoutItems() {
    // A size, direction or margin can be set before init has created the inner node; the values
    // are kept and take effect at a later layout.
    if (inner_ == nullptr) return;
    const Size& size = getContentSize();
    // At least as long as the list itself, so that a few items in a vertical list sit at the top
    // instead of the bottom.
    const float length = std::max(listLength(), contentLength());
    if (direction_ == Direction::VERTICAL) {
        inner_->setContentSize(Size(size.width, length));
        float cursor = length; // from the top down
        // With y pointing up, the first item goes at the highest place. For three items 100 high,
        // margin 10 and anchor 0.5, length is 320: the cursor runs 320, 210, 100 and the y
        // positions are 270, 160 and 50.
        for (Widget* item : items_) {
            const Size itemSize = scaledSize(item);
            const Vec2& anchor = item->getAnchorPoint();
            item->setPosition((size.width - itemSize.width) * 0.5f + anchor.x * itemSize.width,
                              cursor - itemSize.height + anchor.y * itemSize.height);
            cursor -= itemSize.height + itemsMargin_;
        }
    } else {
        inner_->setContentSize(Size(length, size.height));
        float cursor = 0.0f;
        for (Widget* item : items_) {
            const Size itemSize = scaledSize(item);
            const Vec2& anchor = item->getAnchorPoint();
            item->setPosition(cursor + anchor.x * itemSize.width,
                              (size.height - itemSize.height) * 0.5f + anchor.y * itemSize.height);
            cursor += itemSize.width + itemsMargin_;
        }
    }
    // During a drag the offset may lie past an end, and clamping it then would pull the content
    // from under the finger.
    if (!dragging_) offset_ = std::clamp(offset_, 0.0f, getMaxScrollOffset());
    applyOffset();
}

void ListView::applyOffset() {
    if (inner_ == nullptr) return;
    if (direction_ == Direction::VERTICAL) {
        // Aligns the top edges at offset 0: a list 200 high with content of 320 puts the inner
        // node at -120. At the full offset of 120 it stands at 0 and the last item is in view.
        inner_->setPosition(0.0f, getContentSize().height - inner_->getContentSize().height + offset_);
    } else {
        inner_->setPosition(-offset_, 0.0f);
    }
}

void ListView::forceDoLayout() { layoutItems(); }

void ListView::setContentSize(const Size& size) {
    // The base class stores the size first because layoutItems reads it back through
    // getContentSize.
    Layout::setContentSize(size);
    layoutItems();
}

// Stops a running fling, which would otherwise move the list on from the new place in the next
// update. No overscroll is allowed here.
void ListView::setScrollOffset(float offset) {
    velocity_ = 0.0f;
    offset_ = std::clamp(offset, 0.0f, getMaxScrollOffset());
    applyOffset();
}

void ListView::scrollBy(float delta) { setScrollOffset(offset_ + delta); }

void ListView::onWheel(const Vec2& location, float steps) {
    // The wheel event is not aimed at a particular list, so the list itself checks that it is
    // visible, under the pointer and reachable there.
    if (steps == 0.0f || !isVisible() || !hitTest(location) || !isReachableAt(location)) return;
    // A wheel turned away from the user moves the content back towards its start.
    scrollBy(-steps * kWheelStep);
}

void ListView::startDrag(const Vec2& worldPoint) {
    // Touching a moving list stops it.
    dragging_ = true;
    lastDragPoint_ = worldPoint;
    dragSinceFrame_ = 0.0f;
    velocity_ = 0.0f;
}

bool ListView::onTouchBegan(const Vec2& worldPoint) {
    if (!Widget::onTouchBegan(worldPoint)) return false;
    startDrag(worldPoint);
    return true;
}

void ListView::onTouchMoved(const Vec2& worldPoint) {
    Widget::onTouchMoved(worldPoint);
    if (dragging_) dragTo(worldPoint);
}

// A touch that began on a child prepares a drag but does not scroll yet; the start point is kept
// to tell a tap from a pull.
void ListView::childTouchBegan(const Vec2& worldPoint) {
    startDrag(worldPoint);
    childScrolling_ = false;
    childTouchStart_ = worldPoint;
}

// Returns true once the list has taken the gesture over. Only movement along the scroll direction
// counts towards the slop, so a sideways swipe on an item leaves a vertical list still. After that
// the slop is not checked again, even if the finger moves back.
bool ListView::childTouchMoved(const Vec2& worldPoint) {
    if (!dragging_) return false;
    if (!childScrolling_) {
        const Vec2 moved = worldPoint - childTouchStart_;
        const float along = direction_ == Direction::VERTICAL ? moved.y : moved.x;
        if (std::fabs(along) < kDragSlop) return false;
        childScrolling_ = true; // from here the content follows the finger from where it began
    }
    dragTo(worldPoint);
    return true;
}

// A touch that never scrolled must not start a fling; after a scroll the measured speed stays for
// update to use.
void ListView::childTouchEnded(const Vec2&) {
    dragging_ = false;
    if (!childScrolling_) velocity_ = 0.0f;
    childScrolling_ = false;
}

void ListView::dragTo(const Vec2& worldPoint) {
    const Vec2 delta = worldPoint - lastDragPoint_;
    lastDragPoint_ = worldPoint;
    // Content follows the finger: up for a vertical list, left for a horizontal one.
    const float along = direction_ == Direction::VERTICAL ? delta.y : -delta.x;
    const float allowance = overscrollAllowance();
    const float before = offset_;
    offset_ = std::clamp(offset_ + along, -allowance, getMaxScrollOffset() + allowance);
    // Adds the distance the content really moved, not the finger's. With a limit of 170, a pull of
    // 30 from 160 counts as 10, so pushing against the limit builds up no speed.
    dragSinceFrame_ += offset_ - before;
    applyOffset();
}

// Leaves velocity_ alone, so the list flings on with the last measured speed; a cancelled touch
// clears it instead.
void ListView::onTouchEnded(const Vec2& worldPoint) {
    dragging_ = false;
    Widget::onTouchEnded(worldPoint);
}

void ListView::onTouchCancelled(const Vec2& worldPoint) {
    dragging_ = false;
    velocity_ = 0.0f;
    Widget::onTouchCancelled(worldPoint);
}

void ListView::update(float dt) {
    // Rejects zero, negative and NaN steps, since the drag speed below is divided by dt.
    if (!(dt > 0.0f)) return;
    if (dragging_) {
        // The finger's speed over the last frames, smoothed so that one jerky frame does not
        // decide the fling.
        velocity_ = velocity_ * 0.5f + (dragSinceFrame_ / dt) * 0.5f;
        // Each frame measures only its own movement. A finger held still therefore feeds in zeros
        // and halves the speed every frame, so a release after a pause hardly flings.
        dragSinceFrame_ = 0.0f;
        return;
    }
    if (velocity_ != 0.0f) {
        offset_ += velocity_ * dt;
        // A step of 0.1 s keeps 60 percent of the speed. From 0.25 s up the factor would be zero
        // or negative, and the max keeps a long frame from reversing the fling.
        velocity_ *= std::max(0.0f, 1.0f - kFlingDecay * dt);
        const float allowance = overscrollAllowance();
        if (offset_ < -allowance || offset_ > getMaxScrollOffset() + allowance) {
            offset_ = std::clamp(offset_, -allowance, getMaxScrollOffset() + allowance);
            velocity_ = 0.0f;
        }
        if (std::fabs(velocity_) < kFlingMinSpeed) velocity_ = 0.0f;
        // Past an end the speed is halved each frame, or dropped at once without bounce. When it
        // reaches zero, control goes on to the spring below instead of returning.
        if (offset_ < 0.0f || offset_ > getMaxScrollOffset()) velocity_ = bounce_ ? velocity_ * 0.5f : 0.0f;
        applyOffset();
        if (velocity_ != 0.0f) return;
    }
    const float target = std::clamp(offset_, 0.0f, getMaxScrollOffset());
    if (target == offset_) return;
    // Spring back after a pull past an end: close most of the gap each frame, then snap.
    const float step = std::min(1.0f, dt * kBounceBackRate);
    // At 60 frames per second the step is 0.2, so a gap of 40 shrinks to 32 in one frame. The cap
    // of 1 above prevents overshooting on a long frame, and the snap below ends an approach that
    // would otherwise only get ever closer.
    offset_ += (target - offset_) * step;
    if (std::fabs(target - offset_) < 0.5f) offset_ = target;
    applyOffset();
}

Widget* ListView::createCloneInstance() const { return ListView::create(); }

void ListView::copySpecialProperties(const Widget* source) {
    Layout::copySpecialProperties(source);
    const auto* list = dynamic_cast<const ListView*>(source);
    if (list == nullptr) return;
    // Plain assignments are enough, as each item added below runs layoutItems with these values.
    direction_ = list->direction_;
    itemsMargin_ = list->itemsMargin_;
    bounce_ = list->bounce_;
    for (const Widget* item : list->items_) {
        if (Widget* copy = item->clone()) pushBackCustomItem(copy);
    }
    // Comes after the items because layoutItems clamps the offset to the content present so far;
    // set earlier, it would be cut back to 0 while the copy is still short.
    offset_ = list->offset_;
    applyOffset();
}

} // namespace engine::ui
