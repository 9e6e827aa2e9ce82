#pragma once
// A user's picture under a frame, fitted into a given size. The picture comes from the file
// "tavo_sns_<id>.jpg" in the writable directory when it is there, and is otherwise downloaded
// once per run through the network manager, written to that file, and then shown. Until a
// picture is there the sprite shows the default head; while the download runs it can show a
// grey panel with a turning refresh icon (DisplayLoading).
//
// The picture is centred on the sprite's origin. The sprite observes the network manager's
// downloads while it waits for one, and cancels its own background load when it goes away.
// Main thread only.

#include "net/NetworkObserver.h"

#include "engine/base/Geometry.h"
#include "engine/core/Node.h"

#include <cstdint>
#include <string>

namespace engine {
class LayerColor;
class Sprite;
class Texture2D;
} // namespace engine

class UrlSprite : public engine::Node, public INetworkObserver {
public:
    // An empty url stands for the user's Facebook Graph API picture address.
    static UrlSprite* Create(int64_t userId, const std::string& url, const engine::Size& size, bool flag);
    ~UrlSprite() override;

    void DisplayLoading();
    // Starts showing the local file when it exists (true); else shows the default head (false).
    bool OnUpdateSprite();
    void OnLoadedTextureCallBack(engine::Texture2D* texture);
    void OnNetworkNotify(int action, STNotifyState state) override;

    engine::Sprite* getPicture() const { return picture; }
    engine::Node* getRefreshLayer() const;
    const std::string& getLocalPath() const { return localPath; }
    const std::string& getUrl() const { return url; }

private:
    bool init(int64_t userIdValue, const std::string& urlValue, const engine::Size& sizeValue, bool flagValue);
    void stopObservingDownloads();

    int64_t userId = 0;
    std::string url;
    std::string localPath;
    engine::Sprite* picture = nullptr; // a child
    engine::Size size;
    bool flag = false;
    engine::LayerColor* refreshLayer = nullptr; // a child
    std::string loadingPath;
    bool observingDownloads = false;

    template <class T, class... Args>
    friend T* engine::createAutoreleased(Args&&... args);
};
