#include "scene/WelcomeLayer.h"

#include "manager/AnimaFrameManager.h"
#include "manager/GameDataManager.h"
#include "manager/GameState.h"
#include "manager/SceneManager.h"
#include "manager/SimpleAudio.h"
#include "manager/UserDataManager.h"
#include "scene/ChooseLoginWayLayer.h"
#include "tavosns/SNSManager.h"
#include "tavosns/User.h"

#include "engine/action/ActionRepeat.h"
#include "engine/action/ActionScale.h"
#include "engine/action/ActionSequence.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/render/DefaultFont.h"
#include "engine/scene/Animate.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/Text.h"

namespace {

// Below this the music counts as off.
constexpr float kMusicOffVolume = 0.0001f;
constexpr int kClickSound = 2;

// Runs a copy of the named stored animation on the node forever; nothing when it is missing.
void runAnimationForever(engine::Node* node, const char* name) {
    engine::Animate* stored = AnimaFrameManager::getInstance()->getAnimate(name);
    if (stored == nullptr) {
        engine::log("WelcomeLayer: no animation %s", name);
        return;
    }
    // The clone leaves the manager's stored animation free, so it can be run again on other nodes.
    node->runAction(engine::RepeatForever::create(stored->clone()));
}

// What the player must hear about damaged data found at start, each told once: the player
// store (what could be read back, where the damaged copy is) and the user cache.
std::string damageNotice() {
    std::string notice;
    if (std::optional<PlayerStoreDamage> store = UserDataManager::takeStoreDamage()) {
        notice = "Your saved game was damaged. " + std::to_string(store->entriesRecovered) +
                 " of its entries could be read back; the rest of your coins, skills, best score and "
                 "settings is lost.";
        if (!store->keptAs.empty()) notice += " The damaged copy is kept as " + store->keptAs + ".";
    }
    CSNSManager* sns = GameState::get().find<CSNSManager>(GameSlot::SNS_MANAGER);
    if (std::optional<std::string> cache = sns != nullptr ? sns->TakeUserCacheDamage() : std::nullopt) {
        if (!notice.empty()) notice += "\n";
        notice += "Your guest login was damaged: log in as a guest again and this device gets its account back.";
        if (!cache->empty()) notice += " The damaged copy is kept as " + *cache + ".";
    }
    return notice;
}

// The music button's pictures and its word (from the message table) for the music's state.
void showMusicPictures(engine::ui::Button* button, bool musicOn) {
    if (button == nullptr) return;
    button->loadTextureNormal(musicOn ? "on.png" : "off.png");
    button->loadTexturePressed(musicOn ? "off.png" : "on.png");
    if (auto* word = engine::ui::findWidget<engine::ui::Text>(button, "musicWord")) {
        word->setString(musicOn ? GameDataManager::message("BUTTON_MUSIC", "MUSIC")
                                : GameDataManager::message("BUTTON_MUTED", "MUTED"));
    }
}

} // namespace

bool WelcomeLayer::init() {
    if (!engine::Layer::init()) return false;
    engine::Director* director = engine::Director::getInstance();
    const engine::Size visible = director->getVisibleSize();

    auto* background = engine::LayerColor::create(engine::Color4B(47, 47, 47, 255), visible.width, visible.height);
    background->setPosition(engine::Vec2::ZERO);
    addChild(background, 0);
    // Over it the launch screen's night-blue gradient, with a soft light behind the logo where
    // a hard dark band used to be.
    if (auto* backdrop = engine::Sprite::create("welcome_bg.png")) {
        backdrop->setAnchorPoint(engine::Vec2::ZERO);
        backdrop->setScale(visible.width / backdrop->getContentSize().width,
                           visible.height / backdrop->getContentSize().height);
        addChild(backdrop, 0);
    }

    engine::Node* tree = engine::ui::LayoutLoader::createNode("WelcomeLayer.csb");
    if (tree == nullptr) return false;
    addChild(tree, 1);

    // The animated title.
    auto* title = engine::Sprite::create();
    title->setScale(1.2f);
    title->setPosition(engine::Vec2(270.0f, 810.0f));
    addChild(title, 2);
    runAnimationForever(title, "xuan");

    if (auto* skill = engine::ui::findWidget<engine::ui::Button>(tree, "skillBtn")) {
        buttons.push_back(skill);
        skill->addClickEventListener([this](engine::Ref*) { onSkillClicked(); });
        if (auto* notice = dynamic_cast<engine::Sprite*>(skill->getChildByName("notice"))) {
            bool affordable = UserDataManager::getInstance()->isCanBuySkill();
            notice->setVisible(affordable);
            if (affordable) runAnimationForever(notice, "tixing");
        } else {
            engine::ui::reportMissingWidget("notice", false);
        }
    }
    if (auto* start = engine::ui::findWidget<engine::ui::Button>(tree, "startBtn")) {
        buttons.push_back(start);
        start->addClickEventListener([this](engine::Ref*) { onStartClicked(); });
    }
    if (auto* rank = engine::ui::findWidget<engine::ui::Button>(tree, "rankBtn")) {
        buttons.push_back(rank);
        rank->addClickEventListener([this](engine::Ref*) { onRankClicked(); });
    }
    musicButton = engine::ui::findWidget<engine::ui::Button>(tree, "musicBtn");
    if (musicButton != nullptr) {
        buttons.push_back(musicButton);
        // The designer file shows music on; a stored choice of silence flips the pictures.
        if (UserDataManager::getInstance()->getUserBackgroundAudioVolume() <= kMusicOffVolume)
            showMusicPictures(musicButton, false);
        musicButton->addClickEventListener([this](engine::Ref*) { onMusicClicked(); });
    }
    showDamageNotice();
    return true;
}

void WelcomeLayer::showDamageNotice() {
    const std::string notice = damageNotice();
    if (notice.empty()) return;
    engine::log("WelcomeLayer: told the player: %s", notice.c_str());
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    // Across the top, over the title, until the player leaves the screen; it takes no touch.
    damageNoticeLabel = engine::Label::createWithTTF(notice, engine::kDefaultFontFile, 24, engine::Size(visible.width - 40.0f, 0.0f),
                                                     engine::TextHAlignment::CENTER);
    if (damageNoticeLabel == nullptr) return;
    damageNoticeLabel->setAnchorPoint(engine::Vec2(0.5f, 1.0f));
    damageNoticeLabel->setPosition(engine::Vec2(visible.width / 2.0f, visible.height - 20.0f));
    damageNoticeLabel->setTextColor(engine::Color4B(255, 220, 120, 255));
    auto* shade = engine::LayerColor::create(engine::Color4B(0, 0, 0, 200), visible.width,
                                             damageNoticeLabel->getContentSize().height + 40.0f);
    if (shade != nullptr) {
        shade->setPosition(engine::Vec2(0.0f, visible.height - shade->getContentSize().height));
        addChild(shade, 9);
    }
    addChild(damageNoticeLabel, 10);
}

void WelcomeLayer::setButtonEnable(bool enable) {
    for (engine::ui::Button* button : buttons) button->setTouchEnabled(enable);
}

void WelcomeLayer::onSkillClicked() {
    SimpleAudio::getInstance()->playAudioEffect(kClickSound);
    SceneManager::getInstance()->toBuySkillScene();
}

void WelcomeLayer::onStartClicked() {
    SimpleAudio::getInstance()->playAudioEffect(kClickSound);
    SceneManager::getInstance()->toGameScene();
}

void WelcomeLayer::onRankClicked() {
    SimpleAudio::getInstance()->playAudioEffect(kClickSound);
    CSNSManager* sns = CSNSManager::GetInstance();
    UserDataManager* user = UserDataManager::getInstance();
    // Either kind of login is enough. The best score is sent before the switch, so the upload is
    // requested before the board opens.
    if (sns->getIsFBLogined() || sns->getIsLogined()) {
        user->uploadBestScore(1, user->getUserMaxIntegral());
        SceneManager::getInstance()->toRankScene();
        return;
    }
    // A guest who chose a name before logs in again with it; the board opens at once and shows
    // the list when the server answers.
    CUser* cached = sns->GetMySelf();
    if (cached != nullptr && !cached->name.empty()) {
        // The login is requested ahead of the score upload, and neither result is waited for here.
        sns->ActionLogin29(cached->name, cached->uid);
        user->uploadBestScore(1, user->getUserMaxIntegral());
        SceneManager::getInstance()->toRankScene();
        return;
    }
    // Reached only with no login and no cached name: the player picks a way to log in, no score is
    // sent and the scene stays.
    ChooseLoginWayLayer* choose = ChooseLoginWayLayer::create();
    if (choose == nullptr) return;
    choose->setScale(0.1f);
    // A short pop-up effect: from a tenth of its size the panel grows to 1.2 in 0.1 seconds, then
    // settles at 1.0 in another 0.1.
    choose->runAction(engine::Sequence::create(engine::ScaleTo::create(0.1f, 1.2f), engine::ScaleTo::create(0.1f, 1.0f)));
    addChild(choose, 20);
}

void WelcomeLayer::onMusicClicked() {
    SimpleAudio* audio = SimpleAudio::getInstance();
    // Decides by the volume now in force, not by the picture shown. Switching on sets the
    // background volume to 0.5, whatever it was before the silence; as 0.5 lies above the limit
    // and 0 below it, clicks alternate between the two states.
    if (audio->getBackgroundVolume() <= kMusicOffVolume) {
        showMusicPictures(musicButton, true);
        audio->setVolume(0.5f, 1.0f);
    } else {
        // The click is heard before the sound goes off.
        audio->playAudioEffect(kClickSound);
        showMusicPictures(musicButton, false);
        audio->setVolume(0.0f, 0.0f);
    }
}
