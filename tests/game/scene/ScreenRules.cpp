/*
 * Finds layout faults on a screen by looking at what a node tree draws. Walk first visits the tree
 * in drawing order and notes each picture, touchable node and inked label with its place on the
 * screen; judge then holds each label's letters against the screen, the picture behind them, their
 * box, touchable nodes and other labels. The order of the notes stands for what lies on top, so
 * the visit must follow the engine's drawing order and be finished before judging starts. Faults
 * are gathered as readable text, and Report adds up those of several screens under their names.
 */
#include "ScreenRules.h"

#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Widget.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

namespace screenrules {

namespace {

// Points a letter may stray past an edge (filtering, an outline's last soft pixel).
constexpr float kTolerance = 1.5f;
// How close a picture's centre must be to a label's for the picture to be the label's badge.
constexpr float kBadgeCentre = 3.0f;
// An inked pixel of a label's picture.
constexpr uint8_t kInk = 24;

// rect is the node's whole box, while ink covers only the visible letters, which can be much
// smaller. A label without ink keeps label at null and so is left out of the text rules.
struct Drawn {
    engine::Node* node = nullptr;
    engine::Rect rect;             // on the screen
    engine::Node* layer = nullptr; // the root's child it belongs to
    bool picture = false;          // draws a picture text can be written on
    bool touchable = false;        // takes touches (a widget with touch enabled)
    engine::Label* label = nullptr;
    engine::Rect ink; // the label's letters on the screen
};

// The casts also accept subclasses. A plain node or a widget of another kind is no picture, even
// if it has a size, so it is never taken for a label's background.
bool drawsPicture(engine::Node* node) {
    return dynamic_cast<engine::Sprite*>(node) != nullptr || dynamic_cast<engine::Scale9Sprite*>(node) != nullptr ||
           dynamic_cast<engine::LayerColor*>(node) != nullptr || dynamic_cast<engine::ui::ImageView*>(node) != nullptr ||
           dynamic_cast<engine::ui::Button*>(node) != nullptr;
}

engine::Rect onScreen(engine::Node* node, const engine::Rect& local) {
    return node->getNodeToWorldTransform().apply(local);
}

// The inked part of the label's picture, in the label's own points; none when nothing is inked.
std::optional<engine::Rect> inkOf(engine::Label* label) {
    const engine::Texture2D* texture = label->getTexture();
    if (texture == nullptr) return std::nullopt;
    const engine::Image& image = texture->getImage();
    // The limits start inside out, so the first inked pixel sets all four. maxX still at -1
    // afterwards means that no pixel was inked.
    int minX = image.width(), minY = image.height(), maxX = -1, maxY = -1;
    for (int y = 0; y < image.height(); ++y) {
        const uint8_t* row = image.data() + static_cast<size_t>(y) * static_cast<size_t>(image.width()) * 4;
        for (int x = 0; x < image.width(); ++x) {
            // A pixel has four bytes, and the fourth, its opacity, decides: values below kInk are
            // soft edges and do not count as letters.
            if (row[x * 4 + 3] < kInk) continue;
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
            minY = std::min(minY, y);
            maxY = std::max(maxY, y);
        }
    }
    if (maxX < 0) return std::nullopt;
    // The picture's rows run from the top of the box; points from its bottom.
    const float density = label->getRenderedDensity();
    const float boxHeight = label->getContentSize().height;
    // The + 1 counts the last pixel in full. With density 2, a box 40 high and ink in rows 10 to
    // 29, the bottom is 40 - 30 / 2 = 25 and the height 20 / 2 = 10, so the ink reaches from 25 to
    // 35.
    return engine::Rect(static_cast<float>(minX) / density, boxHeight - static_cast<float>(maxY + 1) / density,
                        static_cast<float>(maxX - minX + 1) / density, static_cast<float>(maxY - minY + 1) / density);
}

std::string describe(engine::Node* node) {
    std::string path;
    // Climbs from the node to the root and puts each name in front, so the path reads from the
    // root down. Unnamed nodes are left out of it.
    for (engine::Node* at = node; at != nullptr; at = at->getParent())
        if (!at->getName().empty()) path = at->getName() + (path.empty() ? "" : "/" + path);
    if (auto* label = dynamic_cast<engine::Label*>(node)) {
        std::string text = label->getString();
        // Keeps the quoted text to 48 bytes: a text of 60 becomes its first 45 and three dots.
        // Line breaks turn into spaces so that a fault stays on one line.
        if (text.size() > 48) text = text.substr(0, 45) + "...";
        for (char& c : text)
            if (c == '\n') c = ' ';
        return "label \"" + text + "\"" + (path.empty() ? "" : " (" + path + ")");
    }
    return path.empty() ? std::string("an unnamed node") : path;
}

std::string rectText(const engine::Rect& r) {
    char text[96];
    // Whole points are enough to find the place, but a fault by a fraction of a point can print
    // two edges as the same number.
    std::snprintf(text, sizeof text, "[%.0f..%.0f x %.0f..%.0f]", static_cast<double>(r.getMinX()),
                  static_cast<double>(r.getMaxX()), static_cast<double>(r.getMinY()), static_cast<double>(r.getMaxY()));
    return text;
}

// The slack applies to each edge by itself: an outer span of 0 to 100 accepts letters from -1.5 to
// 101.5.
bool inside(const engine::Rect& inner, const engine::Rect& outer) {
    return inner.getMinX() >= outer.getMinX() - kTolerance && inner.getMaxX() <= outer.getMaxX() + kTolerance &&
           inner.getMinY() >= outer.getMinY() - kTolerance && inner.getMaxY() <= outer.getMaxY() + kTolerance;
}

engine::Rect overlap(const engine::Rect& a, const engine::Rect& b) {
    const float left = std::max(a.getMinX(), b.getMinX()), bottom = std::max(a.getMinY(), b.getMinY());
    const float right = std::min(a.getMaxX(), b.getMaxX()), top = std::min(a.getMaxY(), b.getMaxY());
    // Rectangles that do not meet give a size of 0, never a negative one, so callers need only
    // compare the size. The position means nothing in that case.
    return engine::Rect(left, bottom, std::max(0.0f, right - left), std::max(0.0f, top - bottom));
}

bool isAncestor(engine::Node* ancestor, engine::Node* node) {
    // Starts at the parent, so a node does not count as its own ancestor.
    for (engine::Node* at = node->getParent(); at != nullptr; at = at->getParent())
        if (at == ancestor) return true;
    return false;
}

bool takesTouches(engine::Node* node) {
    auto* widget = dynamic_cast<engine::ui::Widget*>(node);
    return widget != nullptr && widget->isTouchEnabled();
}

class Walk {
public:
    explicit Walk(const engine::Size& screen) : screen_(0, 0, screen.width, screen.height) {}

    void visit(engine::Node* node, engine::Node* layer, std::optional<engine::Rect> clip) {
        // Hidden and fully transparent nodes are dropped with everything below them, since their
        // children do not show either.
        if (!node->isVisible() || node->getDisplayedOpacity() == 0) return;
        const engine::Size size = node->getContentSize();
        const engine::Rect rect = onScreen(node, engine::Rect(0, 0, size.width, size.height));
        // Grouping nodes often have no size. They skip the position tests, but their children are
        // still visited.
        const bool hasArea = size.width > 0 && size.height > 0;
        if (hasArea && clip && !rect.intersectsRect(*clip)) return; // scrolled out of its list
        // Unlike a clipped node, one that is off the screen is reported, and the walk goes on into
        // its children.
        if (hasArea && !rect.intersectsRect(screen_))
            faults.push_back(describe(node) + " lies wholly outside the screen at " + rectText(rect));

        std::vector<engine::Node*> children(node->getChildren().begin(), node->getChildren().end());
        // Children of equal z order must keep the order in which they were added, hence the stable
        // sort. It works on a copy, so the node's own list is untouched.
        std::stable_sort(children.begin(), children.end(),
                         [](engine::Node* a, engine::Node* b) { return a->getLocalZOrder() < b->getLocalZOrder(); });
        auto widget = dynamic_cast<engine::ui::Widget*>(node);
        std::optional<engine::Rect> childClip = clip;
        // The clip holds for the children and not for the widget itself. Inside another clipping
        // widget only the area common to both remains.
        if (widget != nullptr && widget->isClippingChildren()) childClip = clip ? overlap(*clip, rect) : rect;
        auto child = children.begin();
        // Children with a negative z order are drawn before their parent, so they are noted first.
        // The iterator carries on in the loop after record(). The root is visited with no layer,
        // which makes each of its children the layer of its own subtree.
        for (; child != children.end() && (*child)->getLocalZOrder() < 0; ++child)
            visit(*child, layer != nullptr ? layer : *child, childClip);
        record(node, rect, layer, hasArea);
        for (; child != children.end(); ++child) visit(*child, layer != nullptr ? layer : *child, childClip);
    }

    void judge() {
        for (size_t i = 0; i < drawn_.size(); ++i) {
            const Drawn& text = drawn_[i];
            if (text.label == nullptr) continue;
            if (!inside(text.ink, screen_))
                faults.push_back(describe(text.node) + " runs off the screen: letters at " + rectText(text.ink));
            // A label with no picture behind it is held only to the screen's edges.
            if (const Drawn* backing = backingOf(i); backing != nullptr && !inside(text.ink, backing->rect))
                faults.push_back(describe(text.node) + " runs past " + describe(backing->node) + ": letters at " +
                                 rectText(text.ink) + ", picture at " + rectText(backing->rect));
            const engine::Size box = text.label->getDimensions();
            const float linesHeight = static_cast<float>(text.label->getStringNumLines()) * text.label->getLineHeight();
            // A height of 0 means the box has no fixed height and cannot overflow. Otherwise three
            // lines of 30 points need 90, which is too much for a box of 80, while a box of 89
            // still passes within the tolerance.
            if (box.height > 0 && linesHeight > box.height + kTolerance)
                faults.push_back(describe(text.node) + " needs " + std::to_string(static_cast<int>(linesHeight)) +
                                 " points of height in a box of " + std::to_string(static_cast<int>(box.height)));
            judgeTouchables(i);
            // Starting at i + 1 reports each pair once. Labels of different layers may cover one
            // another, as a pop-up's text does over the panel beneath, so they are not compared.
            for (size_t j = i + 1; j < drawn_.size(); ++j) {
                const Drawn& other = drawn_[j];
                if (other.label == nullptr || other.layer != text.layer) continue;
                const engine::Rect shared = overlap(text.ink, other.ink);
                // Both directions must exceed the tolerance: a shared strip 100 points wide but 1
                // high is let through.
                if (shared.size.width > kTolerance && shared.size.height > kTolerance)
                    faults.push_back(describe(text.node) + " overlaps " + describe(other.node) + " at " +
                                     rectText(text.ink) + " and " + rectText(other.ink));
            }
        }
    }

    std::vector<std::string> faults;

private:
    void record(engine::Node* node, const engine::Rect& rect, engine::Node* layer, bool hasArea) {
        Drawn entry;
        entry.node = node;
        entry.rect = rect;
        entry.layer = layer;
        entry.picture = hasArea && drawsPicture(node);
        entry.touchable = hasArea && takesTouches(node);
        if (auto* label = dynamic_cast<engine::Label*>(node)) {
            // Ink is measured in the label's own points and moved to the screen here, so that all
            // later comparisons use the same coordinates.
            if (std::optional<engine::Rect> ink = inkOf(label)) {
                entry.label = label;
                entry.ink = onScreen(node, *ink);
            }
        }
        if (entry.picture || entry.touchable || entry.label != nullptr) drawn_.push_back(entry);
    }

    // The label's letters over a touchable node that is not one of its ancestors, unless the
    // picture the label is written on was drawn over that node (a pop-up's window over the
    // panel's buttons).
    void judgeTouchables(size_t labelIndex) {
        const Drawn& text = drawn_[labelIndex];
        const Drawn* backing = backingOf(labelIndex);
        for (size_t i = 0; i < drawn_.size(); ++i) {
            const Drawn& touchable = drawn_[i];
            // A button's own caption lies over it by design, which is why touchable ancestors are
            // passed over.
            if (i == labelIndex || !touchable.touchable || isAncestor(touchable.node, text.node)) continue;
            // Both pointers lead into drawn_, so the greater one was drawn later. Being drawn
            // later is no excuse when the picture holds the touchable node: text on a panel must
            // still keep off that panel's buttons.
            if (backing != nullptr && backing > &touchable && !isAncestor(backing->node, touchable.node)) continue;
            const engine::Rect shared = overlap(text.ink, touchable.rect);
            if (shared.size.width > kTolerance && shared.size.height > kTolerance)
                faults.push_back(describe(text.node) + " lies over " + describe(touchable.node) + ": letters at " +
                                 rectText(text.ink) + ", the touchable node at " + rectText(touchable.rect));
        }
    }

    // The picture the label is written on: the smallest picture drawn before it that holds the
    // middle of its letters and is one of its ancestors or a badge centred under it.
    const Drawn* backingOf(size_t labelIndex) const {
        const Drawn& text = drawn_[labelIndex];
        const engine::Vec2 middle(text.ink.getMidX(), text.ink.getMidY());
        const Drawn* best = nullptr;
        // Only pictures noted before the label can lie behind it.
        for (size_t i = 0; i < labelIndex; ++i) {
            const Drawn& picture = drawn_[i];
            if (!picture.picture || !picture.rect.containsPoint(middle)) continue;
            // The badge test compares the centres of the whole boxes, not of the ink, so a
            // letter's uneven shape does not shift it. Both axes must agree within 3 points.
            const bool badge = std::fabs(picture.rect.getMidX() - text.rect.getMidX()) <= kBadgeCentre &&
                               std::fabs(picture.rect.getMidY() - text.rect.getMidY()) <= kBadgeCentre;
            if (!badge && !isAncestor(picture.node, text.node)) continue;
            if (badge && underLabelsWindow(i, labelIndex)) continue;
            const float area = picture.rect.size.width * picture.rect.size.height;
            // The smallest fitting picture is the nearest background: a button's face wins over
            // the window around it. Of two equal areas the one drawn first is kept.
            if (best == nullptr || area < best->rect.size.width * best->rect.size.height) best = &picture;
        }
        return best;
    }

    // Whether a picture the label is written on (one of its ancestors) was drawn over the
    // picture at `pictureIndex` without holding it: that picture lies under the label's window.
    bool underLabelsWindow(size_t pictureIndex, size_t labelIndex) const {
        const Drawn& text = drawn_[labelIndex];
        const Drawn& picture = drawn_[pictureIndex];
        // For example, a panel's icon may happen to sit centred behind a pop-up's label. The
        // pop-up's window comes after the icon, holds the label and does not hold the icon, so the
        // icon is ruled out as a badge.
        for (size_t i = pictureIndex + 1; i < labelIndex; ++i) {
            const Drawn& window = drawn_[i];
            if (window.picture && isAncestor(window.node, text.node) && !isAncestor(window.node, picture.node))
                return true;
        }
        return false;
    }

    engine::Rect screen_;
    std::vector<Drawn> drawn_;
};

} // namespace

std::vector<std::string> check(engine::Node* root, const engine::Size& screen) {
    // A missing screen counts as a fault, so a test that never reached its screen cannot pass for
    // having nothing wrong.
    if (root == nullptr) return {"no screen to check"};
    Walk walk(screen);
    walk.visit(root, nullptr, std::nullopt);
    walk.judge();
    return walk.faults;
}

// Looks at whatever scene is running at the moment of the call, so the caller must have the wanted
// screen up and settled. The screen is counted even when it has no faults.
void Report::check(const std::string& screen) {
    engine::Director* director = engine::Director::getInstance();
    for (const std::string& fault : screenrules::check(director->getRunningScene(), director->getVisibleSize()))
        faults_.push_back(screen + ": " + fault);
    ++screens_;
}

std::string Report::text() const {
    // The heading is written for an empty list too, as "0 broken rules:"; each fault then gets its
    // own indented line.
    std::string text = std::to_string(faults_.size()) + " broken rules:";
    for (const std::string& fault : faults_) text += "\n  " + fault;
    return text;
}

} // namespace screenrules
