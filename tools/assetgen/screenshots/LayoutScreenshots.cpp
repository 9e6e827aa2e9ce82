// layoutshot: draws each designer layout offscreen, on the backdrop its screen puts under it,
// and saves one PNG per layout for review.
//
//   layoutshot --resources DIR --out DIR
//
// The screens add a few pieces of their own around a layout (background colours, bands, the
// skill icons); the shots add the same so a layout is judged as the player sees it.

#include "engine/core/Director.h"
#include "engine/base/Log.h"
#include "engine/platform/Runner.h"
#include "engine/platform/offscreen/OffscreenBackend.h"
#include "engine/base/FileUtils.h"
#include "engine/render/DefaultFont.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Label.h"
#include "engine/scene/ParticleSystemQuad.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/core/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

using engine::Color4B;
using engine::Node;
using engine::Scene;

// One picture to take: what to load, what to paint behind it and how to complete it.
struct Shot {
    std::string name;   // file name of the picture, without ".png"
    std::string layout; // the designer file; empty: a scene made by dress alone
    Color4B backdrop;
    // What the screen adds around the layout, and which panels it shows.
    std::function<void(Scene* scene, Node* root)> dress;
    // The particle shot asks for 12, because its bursts need time to spread.
    long frames = 2; // frames run before the picture is taken
};

// A name the layout does not have is passed over.
void setVisible(Node* root, const char* name, bool visible) {
    if (Node* node = engine::ui::findNodeByName(root, name)) node->setVisible(visible);
}

// The z values are relative to main's order: the backdrop is at -1 and the layout at 1, so 0 goes
// behind the layout and 2 in front of it.
void addBand(Scene* scene, Color4B color, float width, float height, float x, float y, int z) {
    auto* band = engine::LayerColor::create(color, width, height);
    band->setPosition(x, y);
    scene->addChild(band, z);
}

// Looks the picture up by frame name, so the atlases must be loaded first. The position is in the
// parent's own coordinates. A sprite that cannot be made is left out.
void addFrameSprite(Node* parent, const char* frame, float x, float y, float scale, int z) {
    if (auto* sprite = engine::Sprite::createWithSpriteFrameName(frame)) {
        sprite->setPosition(x, y);
        sprite->setScale(scale);
        parent->addChild(sprite, z);
    }
}

// Rows as the rank board makes them: clones of the template, the player's own row highlighted.
void fillRankRows(Node* root) {
    auto* list = engine::ui::findWidget<engine::ui::ListView>(root, "rank_list");
    auto* item = engine::ui::findWidget<engine::ui::Widget>(root, "item");
    if (list == nullptr || item == nullptr) return;
    const char* names[] = {"Brickmaster", "Lily", "Tom 77", "Sky Diver", "Nora", "Max"};
    const int scores[] = {48210, 39990, 31250, 27400, 19830, 12005};
    for (int i = 0; i < 6; ++i) {
        // The template stays as it is; each clone is filled and then handed to the list. Its
        // position is reset so that the template's place in the layout does not carry over.
        engine::ui::Widget* row = item->clone();
        row->setPosition(0, 0);
        if (auto* name = engine::ui::findWidget<engine::ui::Text>(row, "Text_name")) name->setString(names[i]);
        if (auto* rank = engine::ui::findWidget<engine::ui::Text>(row, "rank_num")) rank->setString(std::to_string(i + 1));
        if (auto* score = engine::ui::findWidget<engine::ui::Text>(row, "Text_Score")) score->setString(std::to_string(scores[i]));
        if (auto* background = engine::ui::findWidget<engine::ui::ImageView>(row, "itembg")) {
            // The third row stands for the player's own and gets a coloured background; the others
            // hide theirs.
            if (i == 2) background->loadTexture("color_shoot_1.png", engine::ui::TextureResType::PLIST);
            else background->setVisible(false);
        }
        list->pushBackCustomItem(row);
    }
}

// The playing field as a game draws it: bricks of 122.5 x 70 points in four columns with their
// signs, the life line, the shoot bar stretched along the bottom, the energy bar and the top
// strip. Not a layout, but where the brick and sign pictures must read well.
void playingField(Scene* scene) {
    // Four bricks of 122.5, three gaps of 10 and a margin of 10 on both sides make up the 540 of
    // the screen's width.
    const float width = 122.5f, height = 70.0f;
    const int colors[6][4] = {{0, 1, 2, 3}, {4, 5, 6, 7}, {2, 0, 7, 1}, {3, 6, 4, 5}, {1, 7, 0, 2}, {5, 3, 1, 6}};
    // Laid out like the colours above, row by row; nullptr leaves a brick without a sign.
    const char* signs[6][4] = {{"ui_coin.png", nullptr, "ui_bomb.png", nullptr},
                               {nullptr, "ui_random.png", nullptr, "ui_v.png"},
                               {"ui_life.png", nullptr, "ui_ice.png", nullptr},
                               {nullptr, "ui_white.png", nullptr, "color_3.png"},
                               {nullptr, nullptr, nullptr, nullptr},
                               {nullptr, nullptr, nullptr, nullptr}};
    for (int row = 0; row < 6; ++row) {
        for (int col = 0; col < 4; ++col) {
            auto* brick = engine::Sprite::createWithSpriteFrameName("color_" + std::to_string(colors[row][col]) + ".png");
            if (brick == nullptr) continue;
            brick->setAnchorPoint(engine::Vec2(0, 0));
            // Width and height are scaled separately, so the picture is stretched to the brick's
            // size whatever its own shape.
            brick->setScale(width / brick->getContentSize().width, height / brick->getContentSize().height);
            // Anchored at the lower left corner, with y growing upwards: row 0 starts at 800 and
            // row 5 at 425, which stays above the life line at 340.
            brick->setPosition(10 + col * (width + 10), 800 - row * (height + 5));
            if (signs[row][col] != nullptr) {
                // The sign is a child of the brick, so its place is given in the brick's unscaled
                // size and it is stretched along with it.
                addFrameSprite(brick, signs[row][col], brick->getContentSize().width / 2, brick->getContentSize().height / 2, 1.0f, 1);
            }
            scene->addChild(brick, 1);
        }
    }
    if (auto* line = engine::Scale9Sprite::createWithSpriteFrameName("ui_active_red.png")) {
        // Only the width is changed; the picture keeps its own height. The z of 200 puts the line
        // above everything else here.
        line->setContentSize(engine::Size(540, line->getContentSize().height));
        line->setPosition(270, 340);
        scene->addChild(line, 200);
    }
    if (auto* shoot = engine::Sprite::createWithSpriteFrameName("color_shoot_2.png")) {
        shoot->setAnchorPoint(engine::Vec2(0.5f, 0));
        shoot->setPosition(270, 20);
        // 540 * 1.5 makes the bar 810 wide, so 135 stick out on each side of the screen and its
        // ends are not seen. It is 40 high and covers y 20 to 60.
        shoot->setScale(540 * 1.5f / shoot->getContentSize().width, 2 * (40 - 20) / shoot->getContentSize().height);
        scene->addChild(shoot, 1);
    }
    if (auto* energy = engine::Scale9Sprite::createWithSpriteFrameName("color_shoot_2.png", engine::Rect(1, 1, 1, 1))) {
        energy->setAnchorPoint(engine::Vec2(0.5f, 0));
        // 324 wide and 20 high, standing on the bottom edge, so it ends where the shoot bar
        // begins.
        energy->setContentSize(engine::Size(540 * 0.6f, 20));
        energy->setPosition(270, 0);
        scene->addChild(energy, 2);
    }
    // A flying shot at brick size, with the shoot picture.
    if (auto* flying = engine::Sprite::createWithSpriteFrameName("color_shoot_2.png")) {
        flying->setAnchorPoint(engine::Vec2(0, 0));
        flying->setScale(width / flying->getContentSize().width, height / flying->getContentSize().height);
        // The third column, at x 275, between the shoot bar and the life line.
        flying->setPosition(10 + 2 * (width + 10), 200);
        scene->addChild(flying, 1);
    }
    // From 880 to 960, the top of the screen. The pieces that follow are its children, so their y
    // of 40 is the middle of the strip.
    auto* strip = engine::LayerColor::create(Color4B(0, 0, 0, 150), 540, 80);
    strip->setPosition(0, 880);
    scene->addChild(strip, 5);
    addFrameSprite(strip, "coin.png", 50, 40, 0.8f, 1);
    addFrameSprite(strip, "pause.png", 500, 40, 1.0f, 1);
    if (auto* coins = engine::Label::createWithTTF("12", engine::kDefaultFontFile, 40)) {
        // Anchored at its left edge, so a longer number would grow to the right, away from the
        // coin.
        coins->setAnchorPoint(engine::Vec2(0, 0.5f));
        coins->setPosition(100, 40);
        coins->enableOutline(Color4B(0, 0, 0, 255), 2);
        strip->addChild(coins, 1);
    }
    if (auto* score = engine::Label::createWithTTF("1250", engine::kDefaultFontFile, 50)) {
        score->setPosition(270, 40);
        score->enableOutline(Color4B(0, 0, 0, 255), 2);
        strip->addChild(score, 1);
    }
}

// Every particle file a fifth of a second after it started, with its name: colour and spread of
// the bursts side by side.
void particleBursts(Scene* scene) {
    const char* files[] = {"skyblue", "pink", "yellow", "purple", "salmonpink", "red", "gray", "blue",
                           "bomb", "life", "skill_dld", "skill_bigbomb"};
    for (int i = 0; i < 12; ++i) {
        // Three columns at x 90, 270 and 450 and four rows from y 860 down to 215. For i = 7 that
        // is x 270 and y 430.
        const float x = 90.0f + (i % 3) * 180.0f, y = 860.0f - (i / 3) * 215.0f;
        const std::string file = std::string("particle/") + files[i] + ".plist";
        if (auto* burst = engine::ParticleSystemQuad::create(file)) {
            burst->setPosition(x, y - 20);
            // The last two files, the skill bursts, are drawn much smaller than the others.
            burst->setScale(i >= 10 ? 0.35f : 0.8f);
            scene->addChild(burst, 1);
        }
        if (auto* label = engine::Label::createWithTTF(files[i], engine::kDefaultFontFile, 18)) {
            // 80 below the burst, which itself sits 20 below the cell's point.
            label->setPosition(x, y - 100);
            scene->addChild(label, 2);
        }
    }
}

// The table that main works through in order. The names become the file names of the pictures, so
// they must differ. One layout can appear twice with different panels hidden, as the game over
// screen does.
const std::vector<Shot>& shots() {
    static const std::vector<Shot> all = {
        {"WelcomeLayer", "WelcomeLayer.csb", Color4B(47, 47, 47, 255),
         [](Scene* scene, Node*) {
             // At z 0 this lies behind the layout, while the picture on the next line is at 2, in
             // front of it.
             addBand(scene, Color4B(0, 0, 0, 255), 540, 220, 0, 700, 0);
             addFrameSprite(scene, "xuan09.png", 270, 810, 1.2f, 2);
         }},
        {"GameOverLayer-continue", "GameOverLayer.csb", Color4B(40, 40, 48, 255),
         [](Scene*, Node* root) { setVisible(root, "resultPanel", false); }},
        {"GameOverLayer-result", "GameOverLayer.csb", Color4B(40, 40, 48, 255),
         [](Scene*, Node* root) {
             setVisible(root, "continuePanel", false);
             if (Node* box = engine::ui::findNodeByName(root, "Image_reward_coin")) {
                 addFrameSprite(box, "liwuhe.png", 460, 39, 0.7f, 1);
             }
             // The counting labels and the new-best mark, where the end screen puts them.
             Node* scoreBox = engine::ui::findNodeByName(root, "Image_score");
             // Puts a label to the right of a named text, taking the text's position as its
             // centre: for a text 100 wide at x 200 and a gap of 10, the label starts at 260. It
             // joins the text's own parent, because the position is given in that parent's
             // coordinates.
             auto besideText = [&](const char* name, const std::string& value, float size, float gap) {
                 Node* text = engine::ui::findNodeByName(root, name);
                 auto* label = engine::Label::createWithTTF(value, engine::kDefaultFontFile, size);
                 if (text == nullptr || label == nullptr) return;
                 label->setAnchorPoint(engine::Vec2(0, 0.5f));
                 label->setColor(engine::Color3B(0, 0, 0));
                 label->setPosition(text->getPositionX() + text->getContentSize().width / 2 + gap, text->getPositionY());
                 text->getParent()->addChild(label, 2);
             };
             besideText("score", "23850", 70, 10);
             besideText("best", "19720", 70, 10);
             besideText("Image_ads", "37", 48, 25);
             // Needs both nodes. The mark goes left of the best score by that node's whole width
             // plus 30, and 100 higher.
             if (Node* best = engine::ui::findNodeByName(root, "best"); best != nullptr && scoreBox != nullptr) {
                 addFrameSprite(scoreBox, "new07.png", best->getPositionX() - best->getContentSize().width - 30,
                                best->getPositionY() + 100, 1.0f, 3);
             }
         }},
        {"BuySkillLayer", "BuySkillLayer.csb", Color4B(47, 47, 47, 255),
         [](Scene* scene, Node* root) {
             // The band fills the top 100 behind the layout; the thin line after it is in front.
             addBand(scene, Color4B(0, 0, 0, 200), 540, 100, 0, 860, 0);
             addBand(scene, Color4B(0, 0, 0, 255), 540, 10, 0, 455, 2);
             for (int j = 0; j < 3; ++j) {
                 const std::string frame = "skill_" + std::to_string(j + 1) + ".png";
                 if (auto* icon = engine::Sprite::createWithSpriteFrameName(frame)) {
                     icon->setAnchorPoint(engine::Vec2(0.5f, 0.0f));
                     // The carousel in its resting state: the chosen skill in the middle at 0.8,
                     // the next ones at 0.4. The third is centred at 570, past the right edge at
                     // 540, so it is cut off.
                     icon->setPosition(270.0f + j * 150.0f, 290.0f);
                     icon->setScale(j == 0 ? 0.8f : 0.4f);
                     scene->addChild(icon, 2);
                 }
             }
             setVisible(root, "startBtn", false);
         }},
        {"ChooseLoginWayLayer", "ChooseLoginWayLayer.csb", Color4B(47, 47, 47, 255), nullptr},
        {"InputNameLayer", "InputNameLayer.csb", Color4B(47, 47, 47, 255), nullptr},
        {"PlayingField", "", Color4B(47, 47, 47, 255), [](Scene* scene, Node*) { playingField(scene); }},
        {"Particles", "", Color4B(30, 30, 36, 255), [](Scene* scene, Node*) { particleBursts(scene); }, 12},
        {"RankLayer", "RankLayer.csb", Color4B(47, 47, 47, 255), [](Scene*, Node* root) { fillRankRows(root); }},
    };
    return all;
}

} // namespace

// Returns 2 for missing options, 1 for failed or faulty shots and 0 when every picture was saved
// without complaint.
int main(int argc, char** argv) {
    std::string resources, out;
    // Takes the arguments in pairs. Names it does not know are passed over.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string arg = argv[i];
        if (arg == "--resources") resources = argv[i + 1];
        else if (arg == "--out") out = argv[i + 1];
    }
    if (resources.empty() || out.empty()) {
        engine::log("usage: layoutshot --resources DIR --out DIR");
        return 2;
    }
    auto& files = engine::FileUtils::getInstance();
    // The search paths come first, because the check below and all later loading use names
    // relative to them.
    files.setDefaultResourceRootPath(resources);
    files.setSearchPaths({"res", "data", "brick", "pic"});
    // Without the generated assets every shot would be empty: say so once and fail.
    for (const char* needed : {"plist/atlas_0.plist", "plist/frame.plist", engine::kDefaultFontFile}) {
        if (!files.isFileExist(needed)) {
            engine::log("layoutshot: %s not found under %s (run the asset generator first)", needed,
                        files.getDefaultResourceRootPath().c_str());
            return 1;
        }
    }

    engine::OffscreenBackend backend;
    engine::BackendConfig config;
    if (!backend.open(config)) return 1;
    auto& frames = engine::SpriteFrameCache::getInstance();
    // The shots ask for pictures by frame name, so both atlases have to be in the cache before the
    // first scene is built.
    frames.addSpriteFramesWithFile("plist/atlas_0.plist");
    frames.addSpriteFramesWithFile("plist/frame.plist");

    // A picture, font or layout that cannot be found or read makes a shot wrong: the shots are
    // drawn with the engine's complaints collected, each told once, and any of them fails the run.
    engine::ScopedLogCapture complaints;
    bool ok = true;
    auto* director = engine::Director::getInstance();
    for (const Shot& shot : shots()) {
        Scene* scene = Scene::create();
        // Below everything, so that neither layout nor bands are hidden by it.
        scene->addChild(engine::LayerColor::create(shot.backdrop), -1);
        Node* root = nullptr;
        if (!shot.layout.empty()) {
            root = engine::ui::LayoutLoader::createNode(shot.layout);
            if (root == nullptr) {
                // A layout that cannot be loaded fails the run, but the remaining shots are still
                // taken.
                ok = false;
                continue;
            }
            scene->addChild(root, 1);
        }
        if (shot.dress) shot.dress(scene, root);
        // The first scene starts the director; later ones take the place of the one before.
        if (director->getRunningScene() == nullptr) director->runWithScene(scene);
        else director->replaceScene(scene);
        engine::runFrames(backend, shot.frames);
        // saveFrame stands first, so a picture is saved even when an earlier shot has failed.
        ok = backend.saveFrame(out + "/" + shot.name + ".png") && ok;
    }
    backend.close();
    std::vector<std::string> told;
    for (const std::string& line : complaints.lines()) {
        // Skips a line already printed, keeping the order of first appearance. The same missing
        // picture may be reported by several shots.
        if (std::find(told.begin(), told.end(), line) != told.end()) continue;
        told.push_back(line);
        // Goes straight to stderr and not through engine::log, as the log capture lasts until main
        // returns.
        std::fprintf(stderr, "%s\n", line.c_str());
    }
    // A complaint fails the run even if every file was written. The number counts different lines,
    // not how often each came up.
    if (!told.empty()) {
        std::fprintf(stderr, "layoutshot: %zu problems with the assets under %s\n", told.size(),
                     files.getDefaultResourceRootPath().c_str());
        ok = false;
    }
    return ok ? 0 : 1;
}
