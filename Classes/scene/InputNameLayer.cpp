/*
 * Builds the guest-name pop-up from its designer layout and carries a name from the text field to
 * the login. The field itself holds the working name: the random draw writes into it, and
 * confirming reads it back, trims it and checks it. A name that fails leaves the pop-up open with
 * the reason in the tip line, while one that passes starts the login, the score upload and the
 * change of scene, in that order. Widgets are looked up once in init, and later code tests the
 * field and the tip line for null.
 */
#include "scene/InputNameLayer.h"

#include "manager/GameDataManager.h"
#include "manager/SceneManager.h"
#include "manager/UserDataManager.h"
#include "platform/NativeUtils.h"
#include "scene/LoginPopup.h"
#include "tavosns/SNSManager.h"

#include "engine/action/ActionMove.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/EventListener.h"
#include "engine/core/Touch.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutLoader.h"

namespace {

// The name check of the guest name: letters, digits and spaces.
constexpr int kNameFormat = 3;

// Without a name table the result is an empty string, so the field is simply left blank.
// Confirming it then fails the length check, 0 bytes being under the minimum of 4.
std::string randomName() {
    GameDataManager* tables = GameDataManager::getInstance();
    NameBaseData* names = tables != nullptr ? tables->getNameBaseData() : nullptr;
    return names != nullptr ? names->getRandomName() : std::string();
}

} // namespace

bool InputNameLayer::init() {
    if (!engine::Layer::init()) return false;
    engine::Node* tree = engine::ui::LayoutLoader::createNode("InputNameLayer.csb");
    if (tree == nullptr) return false;
    addChild(tree, 1);

    // The field is looked up inside its background image, so a layout lacking either one leaves
    // nameField null, and then the confirm and random buttons do nothing.
    if (auto* nameBg = engine::ui::findWidget<engine::ui::ImageView>(tree, "Image_name_bg"))
        nameField = engine::ui::findWidget<engine::ui::TextField>(nameBg, "nameTextField");
    tipText = engine::ui::findWidget<engine::ui::Text>(tree, "Text_tip");
    blueBgImage = engine::ui::findWidget<engine::ui::ImageView>(tree, "Image_blue_bg");
    grayBgImage = engine::ui::findWidget<engine::ui::ImageView>(tree, "Image_gray_bg");
    if (nameField != nullptr) {
        // The designer file caps the field at 15 characters, which would cut a longer name
        // before the length check can tell the player it is too long: let the check see it.
        nameField->setMaxLengthEnabled(false);
        nameField->addEventListener([this](engine::Ref* sender, engine::ui::TextField::EventType type) {
            textFieldEvent(sender, type);
        });
        nameField->setString(randomName());
    }
    if (auto* login = engine::ui::findWidget<engine::ui::Button>(tree, "loginBtn"))
        login->addClickEventListener([this](engine::Ref*) { onConfirm(); });
    if (auto* random = engine::ui::findWidget<engine::ui::Button>(tree, "randomNameBtn"))
        random->addClickEventListener([this](engine::Ref*) { onRandomName(); });

    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](engine::Touch* touch, engine::Event*) {
        const engine::Vec2& at = touch->getLocation();
        // The panel has two backgrounds, and a touch counts as outside only when it misses both.
        if (!login_popup::touchInside(this, blueBgImage, at) &&
            !login_popup::touchInside(this, grayBgImage, at))
            login_popup::close(this, 1.1f, 0.2f);
        // Claiming touches inside the panel as well is what lets the listener swallow them, so
        // they don't reach what lies below.
        return true;
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        listener, this);
    return true;
}

// The moves are relative, so each lift of 100 must be matched by one drop of 100 for the layer to
// end where it began.
void InputNameLayer::textFieldEvent(engine::Ref*, engine::ui::TextField::EventType type) {
    if (type == engine::ui::TextField::EventType::ATTACH_WITH_IME) {
        runAction(engine::MoveBy::create(0.3f, engine::Vec2(0.0f, KEYBOARD_LIFT)));
    } else if (type == engine::ui::TextField::EventType::DETACH_WITH_IME) {
        runAction(engine::MoveBy::create(0.3f, engine::Vec2(0.0f, -KEYBOARD_LIFT)));
    }
}

void InputNameLayer::onRandomName() {
    if (nameField != nullptr) nameField->setString(randomName());
}

// Lengths are bytes, not characters: "Bob" (3) is refused and "Anna" (4) goes on to the format
// check, while a letter that takes several bytes in UTF-8 uses up more of the 15.
std::string InputNameLayer::checkName(const std::string& trimmedName) {
    const size_t length = trimmedName.size();
    if (length < static_cast<size_t>(MIN_NAME_BYTES) || length > static_cast<size_t>(MAX_NAME_BYTES))
        return GameDataManager::message("NAME_LENGTH", "Only 4-15 characters");
    if (!CSNSManager::CheckStringFormat(trimmedName, kNameFormat))
        return GameDataManager::message("NAME_CHARACTERS", "Only 'A-Z or 0-9'");
    return std::string();
}

void InputNameLayer::showTip(const std::string& text) {
    if (tipText != nullptr) tipText->setString(text);
}

void InputNameLayer::onConfirm() {
    if (nameField == nullptr) return;
    nameField->detachWithIME();
    std::string name = nameField->getString();
    NativeUtils::Trim(name);
    // The trimmed text goes back into the field so that the player sees exactly the name that is
    // checked and sent.
    nameField->setString(name);
    const std::string problem = checkName(name);
    if (!problem.empty()) {
        if (tipText != nullptr) tipText->setString(problem);
        return;
    }
    CSNSManager::GetInstance()->ActionLogin29(name, 0);
    UserDataManager::getInstance()->uploadBestScore(1, UserDataManager::getInstance()->getUserMaxIntegral());
    SceneManager::getInstance()->toRankScene();
}
