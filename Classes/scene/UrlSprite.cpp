#include "scene/UrlSprite.h"

#include "net/NetworkManager.h"
#include "tavosns/SNSManager.h"
#include "tavosns/User.h"

#include "engine/action/ActionRepeat.h"
#include "engine/action/ActionRotate.h"
#include "engine/base/Log.h"
#include "engine/base/FileUtils.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"

#include <algorithm>

namespace {

// Scales the picture so that its width becomes `width`; a picture without width is left alone.
void fitWidth(engine::Sprite* picture, float width) {
    const float current = picture->getContentSize().width;
    // One factor serves both axes, so the proportions stay: a picture 200 wide fitted to 100 gets
    // scale 0.5.
    if (current > 0.0f) picture->setScale(width / current);
}

} // namespace

UrlSprite* UrlSprite::Create(int64_t userId, const std::string& url, const engine::Size& size, bool flag) {
    return engine::createAutoreleased<UrlSprite>(userId, url, size, flag);
}

bool UrlSprite::init(int64_t userIdValue, const std::string& urlValue, const engine::Size& sizeValue,
                     bool flagValue) {
    if (!engine::Node::init()) return false;
    userId = userIdValue;
    const std::string idText = std::to_string(userId);
    url = urlValue.empty() ? CUser::facebookPictureUrl(idText) : urlValue;
    localPath = CSNSManager::GetPhotoPathById(idText);
    size = sizeValue;
    flag = flagValue;

    picture = engine::Sprite::create();
    if (picture == nullptr) return false;
    addChild(picture);
    if (auto* frame = engine::Sprite::create("ui_head_fg.png")) {
        const float frameWidth = frame->getContentSize().width;
        // The frame comes out 4 points wider than the requested size: for a width of 96, a frame
        // image 200 wide gets scale 0.5.
        if (frameWidth > 0.0f) frame->setScale((size.width + 4.0f) / frameWidth);
        addChild(frame, 1);
    }
    // With the file present no download is requested and no refresh panel is made, so
    // getRefreshLayer returns null and DisplayLoading does nothing.
    if (OnUpdateSprite()) return true;

    // Registered before the request, so a result reported while the request is being made is not
    // missed.
    CNetworkManager::getNewworkManager()->getDownloadSubject()->AddDownloadObserver(this);
    observingDownloads = true;
    CNetworkManager::getNewworkManager()->OnDownloadAction(userId, url);

    refreshLayer = engine::LayerColor::create(engine::Color4B(0, 0, 0, 128), size.width, size.height);
    if (refreshLayer != nullptr) {
        // The panel is placed by its lower-left corner: at 100 by 100 it goes to (-50, -50), and
        // the icon at (50, 50) inside it lands on the sprite's origin.
        refreshLayer->setPosition(engine::Vec2(-size.width / 2.0f, -size.height / 2.0f));
        if (auto* icon = engine::Sprite::create("ui_head_refresh.png")) {
            icon->setPosition(engine::Vec2(size.width / 2.0f, size.height / 2.0f));
            icon->runAction(engine::RepeatForever::create(engine::RotateBy::create(1.5f, 360.0f)));
            refreshLayer->addChild(icon);
        }
        refreshLayer->setVisible(false);
        addChild(refreshLayer, 2);
    }
    return true;
}

UrlSprite::~UrlSprite() {
    // A sprite that goes away during a background load never hears of it.
    if (!loadingPath.empty()) engine::TextureCache::getInstance().unbindImageAsync(loadingPath, this);
    stopObservingDownloads();
}

void UrlSprite::stopObservingDownloads() {
    // The destructor calls this even when a result has already ended the registration; the flag
    // keeps the removal to once.
    if (!observingDownloads) return;
    CNetworkManager::getNewworkManager()->getDownloadSubject()->DelDownloadObserver(this);
    observingDownloads = false;
}

engine::Node* UrlSprite::getRefreshLayer() const { return refreshLayer; }

void UrlSprite::DisplayLoading() {
    if (refreshLayer != nullptr) refreshLayer->setVisible(true);
}

// True means only that a load has begun; the picture changes later, in OnLoadedTextureCallBack,
// and stays as it is if the file cannot be read.
bool UrlSprite::OnUpdateSprite() {
    if (engine::FileUtils::getInstance().isFileExist(localPath)) {
        if (!loadingPath.empty()) engine::TextureCache::getInstance().unbindImageAsync(loadingPath, this);
        // Set before the request because the callback clears it; set afterwards, it could mark a
        // finished load as pending.
        loadingPath = localPath;
        fitWidth(picture, size.width);
        engine::TextureCache::getInstance().addImageAsync(
            localPath, [this](engine::Texture2D* texture) { OnLoadedTextureCallBack(texture); }, this);
        return true;
    }
    picture->setTexture("head1.png");
    fitWidth(picture, size.width);
    return false;
}

void UrlSprite::OnLoadedTextureCallBack(engine::Texture2D* texture) {
    loadingPath.clear();
    if (texture == nullptr) {
        // A file that is no picture (kept by an older game) must not stand for the picture for
        // good: the default head stays, and the next run downloads the picture again.
        engine::log("UrlSprite: the picture %s could not be read; removed", localPath.c_str());
        engine::FileUtils::getInstance().removeFile(localPath);
        return;
    }
    picture->setTexture(texture);
    const engine::Size shown = picture->getContentSize();
    if (shown.width <= 0.0f || shown.height <= 0.0f) return;
    // The whole picture fits inside the size.
    picture->setScale(std::min(size.width / shown.width, size.height / shown.height));
}

void UrlSprite::OnNetworkNotify(int action, STNotifyState state) {
    // A download's action number is the downloaded user's id.
    // (the action number is an int, as the download subject reports it).
    if (action != static_cast<int>(userId)) return;
    // The first matching result ends the wait, whether it succeeded or failed; a failure leaves
    // the current picture and asks for no second download.
    stopObservingDownloads();
    if (state.success) OnUpdateSprite();
    else engine::log("头像更新失败");
    if (refreshLayer != nullptr) refreshLayer->setVisible(false);
}
