/*
 * Turns the parsed options into engine nodes: atlas frames go into the shared SpriteFrameCache,
 * then a scene is built from a designer layout or, without one, a grid of the frames. loadAtlases
 * has to run before buildViewerScene, because the grid creates its sprites by frame name from that
 * cache. Both take their atlas list from atlasNames, so the grid names the same atlases that were
 * loaded. reportClicks and printTree each walk a finished node tree recursively, parent before
 * children.
 */
#include "ViewerScene.h"

#include "engine/core/Director.h"
#include "engine/base/Log.h"
#include "engine/base/FileUtils.h"
#include "engine/resource/Plist.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/ParticleSystemQuad.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextField.h"

#include <algorithm>
#include <typeinfo>

namespace viewer {

namespace {

constexpr const char* kGameAtlases[] = {"plist/atlas_0.plist", "plist/frame.plist"};

std::vector<std::string> atlasNames(const ViewerOptions& options) {
    // Names given by the user are returned unchecked, so a bad one reaches loadAtlases and is
    // logged there; the default names are dropped silently when their file does not exist.
    if (!options.atlases.empty()) return options.atlases;
    std::vector<std::string> names;
    for (const char* name : kGameAtlases) {
        if (engine::FileUtils::getInstance().isFileExist(name)) names.emplace_back(name);
    }
    return names;
}

// Every frame of the atlases, in rows, each scaled down to fit a cell of the grid.
void addFrameGrid(engine::Node* parent, const ViewerOptions& options, const engine::Size& area) {
    std::vector<std::string> frames;
    for (const std::string& atlas : atlasNames(options)) {
        const engine::PlistValue root = engine::loadPlistFile(atlas);
        for (const engine::PlistEntry& entry : root["frames"].asDict()) frames.push_back(entry.key);
    }
    if (frames.empty()) return;
    constexpr float kCell = 90.0f;
    // An area 540 wide gives 540 / 90 = 6 columns. The minimum of 1 keeps the modulo and division
    // below from dividing by zero when the area is narrower than a cell.
    const int columns = std::max(1, static_cast<int>(area.width / kCell));
    for (size_t i = 0; i < frames.size(); ++i) {
        engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(frames[i]);
        // The position comes from i, so a skipped frame leaves its cell empty and the others stay
        // put.
        if (sprite == nullptr) continue;
        const engine::Size size = sprite->getContentSize();
        // The 6 units taken off leave a gap between neighbours. A 168 x 42 frame gets min(1, 0.5,
        // 2) = 0.5; the 1 keeps small frames from being enlarged, and the inner max guards against
        // a zero size.
        const float fit = std::min({1.0f, (kCell - 6) / std::max(1.0f, size.width), (kCell - 6) / std::max(1.0f, size.height)});
        sprite->setScale(fit);
        const int column = static_cast<int>(i) % columns;
        const int row = static_cast<int>(i) / columns;
        // Y grows upwards, so rows are counted down from the top edge. With 6 columns and a height
        // of 960, frame 7 is column 1, row 1, centred at (135, 825).
        sprite->setPosition(kCell * (static_cast<float>(column) + 0.5f), area.height - kCell * (static_cast<float>(row) + 0.5f));
        parent->addChild(sprite);
    }
}

// The first match wins, so a derived class must be tested before its base. The node must not be
// null, since typeid would throw on it.
const char* kindOf(const engine::Node* node) {
    namespace ui = engine::ui;
    if (dynamic_cast<const ui::ListView*>(node)) return "ListView";
    if (dynamic_cast<const ui::Layout*>(node)) return "Panel";
    if (dynamic_cast<const ui::Button*>(node)) return "Button";
    if (dynamic_cast<const ui::ImageView*>(node)) return "ImageView";
    if (dynamic_cast<const ui::TextField*>(node)) return "TextField";
    if (dynamic_cast<const ui::Text*>(node)) return "Text";
    if (dynamic_cast<const engine::Sprite*>(node)) return "Sprite";
    if (dynamic_cast<const engine::LayerColor*>(node)) return "LayerColor";
    // An exact type comparison, because a cast to Node would succeed for every node and "other"
    // would never be reached.
    if (typeid(*node) == typeid(engine::Node)) return "Node";
    return "other";
}

} // namespace

size_t loadAtlases(const ViewerOptions& options) {
    size_t added = 0;
    for (const std::string& atlas : atlasNames(options)) {
        const size_t count = engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile(atlas);
        // An atlas without frames does not stop the loop; the caller can tell total failure by a
        // sum of 0.
        if (count == 0) engine::log("viewer: no frames from %s", atlas.c_str());
        added += count;
    }
    return added;
}

engine::Scene* buildViewerScene(const ViewerOptions& options) {
    engine::Scene* scene = engine::Scene::create();
    if (scene == nullptr) return nullptr;
    const engine::Size area = engine::Director::getInstance()->getVisibleSize();
    // The order -1 puts the backdrop behind the layout at 1 and the particles at 20.
    scene->addChild(engine::LayerColor::create(engine::Color4B(47, 47, 47, 255), area.width, area.height), -1);
    if (!options.layout.empty()) {
        engine::Node* root = engine::ui::LayoutLoader::createNode(options.layout);
        if (root == nullptr) return nullptr;
        reportClicks(root);
        scene->addChild(root, 1);
    } else {
        addFrameGrid(scene, options, area);
    }
    if (!options.particle.empty()) {
        // A particle file that fails to load only leaves the effect out, while a failed layout
        // gives up the whole scene.
        if (auto* effect = engine::ParticleSystemQuad::create(options.particle)) {
            effect->setPosition(area.width / 2, area.height / 2);
            scene->addChild(effect, 20);
        }
    }
    return scene;
}

void reportClicks(engine::Node* node) {
    if (node == nullptr) return;
    if (auto* button = dynamic_cast<engine::ui::Button*>(node)) {
        const std::string name = button->getName();
        // The name is captured by value because the listener outlives this call.
        button->addClickEventListener([name](engine::Ref*) { engine::log("viewer: clicked %s", name.c_str()); });
    }
    if (auto* field = dynamic_cast<engine::ui::TextField*>(node)) {
        const std::string name = field->getName();
        // The event type is ignored: each event the field reports logs its text at that moment.
        field->addEventListener([name, field](engine::Ref*, engine::ui::TextField::EventType) {
            engine::log("viewer: %s holds \"%s\"", name.c_str(), field->getString().c_str());
        });
    }
    for (engine::Node* child : node->getChildren()) reportClicks(child);
}

void printTree(const engine::Node* node, std::ostream& out, int depth) {
    if (node == nullptr) return;
    const auto* widget = dynamic_cast<const engine::ui::Widget*>(node);
    const auto* owner = dynamic_cast<const engine::ui::Widget*>(node->getParent());
    // The pictures and labels a widget makes for itself are its own business.
    if (owner != nullptr && widget == nullptr && dynamic_cast<const engine::ui::ListView*>(owner) == nullptr &&
        node->getName().empty()) {
        // This drops the node's whole subtree as well. An unnamed Sprite inside a Button is left
        // out, but a named one, or one directly in a ListView, is printed.
        return;
    }
    out << std::string(static_cast<size_t>(depth) * 2, ' ') << (node->getName().empty() ? "(unnamed)" : node->getName())
        << "  " << kindOf(node) << "  at (" << node->getPosition().x << ", " << node->getPosition().y << ")  size "
        << node->getContentSize().width << " x " << node->getContentSize().height;
    if (!node->isVisible()) out << "  hidden";
    if (widget != nullptr && widget->isTouchEnabled()) out << "  touch";
    out << '\n';
    for (const engine::Node* child : node->getChildren()) printTree(child, out, depth + 1);
}

} // namespace viewer
