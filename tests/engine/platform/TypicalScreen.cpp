/*
 * Builds still scenes from sprite frames, labels and particle files, so that separate drawing
 * paths can be given the same picture. Sprites are looked up by frame name, so
 * useGeneratedResources has to succeed before a scene is made. The helpers add their nodes to a
 * scene they are handed and skip a piece that can't be created. Each builder holds its scene in a
 * RefPtr and clears the autorelease pool last, once the nodes hang in the tree. typicalScreens
 * offers the builders as functions, so a scene is made only when its entry is called.
 */
#include "TypicalScreen.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/render/DefaultFont.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/ParticleSystemQuad.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/LayoutLoader.h"

namespace screentest {

using namespace engine;

// The root and search paths come first because the plist names are relative to them. A count of
// zero frames from either atlas is taken as failure.
bool useGeneratedResources(const std::string& resourceRoot) {
    FileUtils& files = FileUtils::getInstance();
    files.setDefaultResourceRootPath(resourceRoot);
    files.setSearchPaths({"res", "data", "brick", "pic"});
    SpriteFrameCache& frames = SpriteFrameCache::getInstance();
    const size_t atlas = frames.addSpriteFramesWithFile("plist/atlas_0.plist");
    const size_t animation = frames.addSpriteFramesWithFile("plist/frame.plist");
    if (atlas == 0 || animation == 0) {
        log("typical screen: no atlases under %s", resourceRoot.c_str());
        return false;
    }
    return true;
}

namespace {

// Returns null after logging the name, so callers must test the result.
Sprite* frameSprite(const std::string& frame) {
    Sprite* sprite = Sprite::createWithSpriteFrameName(frame);
    if (sprite == nullptr) log("typical screen: no frame %s", frame.c_str());
    return sprite;
}

void addBackground(Scene* scene, float width, float height) {
    if (Sprite* background = frameSprite("field_bg.png")) {
        background->setAnchorPoint(Vec2(0, 0));
        // Each axis gets its own factor, so the picture fills the box without keeping its
        // proportions; the corner anchor keeps it starting at the scene's origin.
        background->setScale(width / background->getContentSize().width, height / background->getContentSize().height);
        scene->addChild(background, 0);
    }
}

void addBricks(Scene* scene) {
    const char* signs[] = {"ui_coin.png", "ui_bomb.png", "ui_life.png", "ui_random.png", "ui_v.png", "ui_h.png"};
    const float width = 62.0f, height = 38.0f;
    int signCount = 0;
    for (int row = 0; row < 11; ++row) {
        for (int col = 0; col < 8; ++col) {
            const int index = row * 8 + col;
            // Within a row the colour steps by 5 modulo 8, so all eight appear: row 0 runs 0, 5,
            // 2, 7, 4, 1, 6, 3, and row 1 starts at 1.
            Sprite* brick = frameSprite("color_" + std::to_string((index * 5 + row) % 8) + ".png");
            if (brick == nullptr) continue;
            brick->setScale(width / brick->getContentSize().width, height / brick->getContentSize().height);
            // Steps of 66 by 42 leave 4 points between unturned bricks of 62 by 38.
            brick->setPosition(40.0f + col * 66.0f, 900.0f - row * 42.0f);
            // A few bricks knocked askew, as the fall and shake animations show them.
            if (index % 11 == 3) brick->setRotation(7.0f);
            scene->addChild(brick, 1);
            // Indices 0 to 87 hold exactly 30 multiples of 3, so the limit is just reached at the
            // last brick, 87.
            if (index % 3 == 0 && signCount < 30) {
                if (Sprite* sign = frameSprite(signs[signCount % 6])) {
                    // The sign is the brick's child, so its centre is given in the brick's
                    // unscaled content size and it follows the brick's scale and turn.
                    sign->setPosition(brick->getContentSize().width / 2, brick->getContentSize().height / 2);
                    sign->setScale(0.9f);
                    brick->addChild(sign, 1);
                    ++signCount;
                }
            }
        }
    }
}

void addLabels(Scene* scene) {
    for (int i = 0; i < 20; ++i) {
        Label* label = Label::createWithTTF(std::to_string(100 * (i + 1)), engine::kDefaultFontFile, 20.0f + (i % 4) * 6.0f);
        if (label == nullptr) continue;
        // Integer division makes four rows of five: label 7 lands at x 270, y 360.
        label->setPosition(60.0f + (i % 5) * 105.0f, 400.0f - (i / 5) * 40.0f);
        label->setColor(Color3B(255, 240, 200));
        if (i % 4 == 0) label->enableOutline(Color4B(0, 0, 0, 255), 2);
        if (i % 7 == 0) label->setScale(1.5f);
        scene->addChild(label, 3);
    }
}

void addBursts(Scene* scene) {
    const char* files[] = {"particle/bomb.plist", "particle/pink.plist", "particle/life.plist"};
    for (int i = 0; i < 3; ++i) {
        ParticleSystemQuad* burst = ParticleSystemQuad::create(files[i]);
        if (burst == nullptr) continue;
        burst->setPosition(120.0f + i * 150.0f, 600.0f + (i % 2) * 80.0f);
        scene->addChild(burst, 4);
        // A fifth of a second into the burst, then frozen: the scene is a still picture.
        for (int step = 0; step < 12; ++step) burst->update(1.0f / 60.0f);
        // Without this, a running director could go on advancing the particles.
        burst->unscheduleUpdate();
    }
}

} // namespace

TypicalScreen::TypicalScreen() {
    scene = Scene::create();
    addBackground(scene.get(), 540, 960);
    addBricks(scene.get());
    addLabels(scene.get());
    addBursts(scene.get());
    // This renderer only gathers the draw list for counting; two triangles make one quad.
    Renderer counter;
    counter.beginFrame(540, 960, Size(540, 960));
    scene->visit(&counter, AffineTransform::IDENTITY, false);
    quads = static_cast<int>(counter.triangleCount() / 2);
    AutoreleasePool::getInstance().clear();
}

RefPtr<Scene> stretchedBackground(float width, float height) {
    RefPtr<Scene> scene = Scene::create();
    addBackground(scene.get(), width, height);
    AutoreleasePool::getInstance().clear();
    return scene;
}

RefPtr<Scene> gameOverLayout() {
    RefPtr<Scene> scene = Scene::create();
    scene->addChild(LayerColor::create(Color4B(40, 40, 48, 255)), -1);
    // If the layout can't be loaded, the scene holds the colour layer alone.
    if (Node* root = ui::LayoutLoader::createNode("GameOverLayer.csb")) {
        if (Node* result = ui::findNodeByName(root, "resultPanel")) result->setVisible(false);
        scene->addChild(root, 1);
    }
    AutoreleasePool::getInstance().clear();
    return scene;
}

RefPtr<Scene> particleBursts() {
    RefPtr<Scene> scene = Scene::create();
    scene->addChild(LayerColor::create(Color4B(30, 30, 36, 255)), -1);
    const char* files[] = {"particle/bomb.plist", "particle/skyblue.plist", "particle/life.plist"};
    for (int i = 0; i < 3; ++i) {
        if (ParticleSystemQuad* burst = ParticleSystemQuad::create(files[i])) {
            burst->setPosition(140.0f + i * 130.0f, 300.0f + i * 200.0f);
            burst->setScale(1.5f);
            scene->addChild(burst, 1);
            for (int step = 0; step < 15; ++step) burst->update(1.0f / 60.0f);
            burst->unscheduleUpdate();
        }
    }
    AutoreleasePool::getInstance().clear();
    return scene;
}

const std::vector<NamedScreen>& typicalScreens() {
    // The list is built once, but each call of an entry's function makes a fresh scene. For the
    // playing field, the returned RefPtr keeps the scene alive after the temporary TypicalScreen
    // is gone.
    static const std::vector<NamedScreen> screens = {
        {"playing_field", [] { return TypicalScreen().scene; }},
        {"game_over_layout", gameOverLayout},
        {"particle_bursts", particleBursts},
    };
    return screens;
}

} // namespace screentest
