/*
 * Builds a scene holding a single layer that puts a message on a dark background. createScene
 * makes both nodes and passes the text to initWithMessage, which tries the fonts in order and
 * stops at the first that yields a label. Running out of fonts still counts as success, so the
 * caller gets a scene and reads from showsMessage_ whether the text is there.
 */
#include "scene/ErrorScene.h"

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/render/DefaultFont.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"

namespace {

// The game's font, else the engine's fallback font: the game's may be the missing file.
constexpr const char* kFonts[] = {engine::kDefaultFontFile, "fonts/fallback.ttc"};
constexpr float kFontSize = 30.0f;
constexpr float kMargin = 30.0f;

} // namespace

engine::Scene* ErrorScene::createScene(const std::string& message) {
    engine::Scene* scene = engine::Scene::create();
    auto* layer = new ErrorScene();
    if (scene == nullptr || !layer->initWithMessage(message)) {
        // Autorelease has not been called yet, so the layer still belongs to this function and is
        // deleted directly.
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    scene->addChild(layer);
    return scene;
}

bool ErrorScene::initWithMessage(const std::string& message) {
    if (!engine::Layer::init()) return false;
    message_ = message;
    engine::Director* director = engine::Director::getInstance();
    const engine::Size visible = director->getVisibleSize();
    if (auto* background = engine::LayerColor::create(engine::Color4B(30, 30, 36, 255), visible.width, visible.height))
        addChild(background, 0);
    for (const char* font : kFonts) {
        // The lines wrap inside a margin on both sides: a visible width of 640 leaves 580 for the
        // text.
        engine::Label* text = engine::Label::createWithTTF(message, font, kFontSize,
                                                           engine::Size(visible.width - 2 * kMargin, 0.0f),
                                                           engine::TextHAlignment::CENTER);
        if (text == nullptr) continue;
        text->setPosition(director->getVisibleOrigin() + engine::Vec2(visible.width / 2.0f, visible.height / 2.0f));
        addChild(text, 1);
        showsMessage_ = true;
        return true;
    }
    engine::log("ErrorScene: no font to show the message with");
    return true;
}
