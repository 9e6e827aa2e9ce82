/*
 * Chooses which host answers the client, and supplies a built-in one that mostly logs. The choice
 * is made on each call to snsClientHost, so installing a host or passing null takes effect from
 * the next call. A reference obtained earlier still points to the previous host.
 */
#include "tavosns/SNSClientHost.h"

#include "manager/GameState.h"

#include "engine/base/Log.h"
#include "engine/storage/KeyValueStore.h"
#include "tavosns/SNSSettings.h"

#include <random>

namespace {

constexpr const char* kDeviceIdKey = "sns_device_id";

class BuiltInSNSClientHost : public ISNSClientHost {
public:
    bool checkNet() override { return true; }
    std::string getImei() override {
        // The setting wins whenever it is not empty, and is not copied into the store; clearing it
        // brings back the stored id.
        std::string id = CSNSSettings::getInstance().getDeviceId();
        if (id.empty()) id = storedDeviceId();
        return id;
    }
    void showToast(const std::string& text) override { engine::log("toast: %s", text.c_str()); }
    void onResultFeedback(bool ok) override {
        engine::log("feedback result: %s", ok ? "sent" : "failed");
    }
    CSubject* facebookSubject() override { return &facebookSubject_; }
    void onFacebookResponse(int code, const char* text) override {
        // Logs only whether there was text, not the text itself.
        engine::log("Facebook result %d dropped: no Facebook on this host (%s)", code,
                    text != nullptr ? "with text" : "no text");
    }
    bool isFacebookLogin() override { return false; }
    void requestMyselfInfo() override { engine::log("Facebook: no profile on this host"); }
    void requestFriendInfo() override { engine::log("Facebook: no friends on this host"); }
    void requestAllFriends() override { engine::log("Facebook: no friends on this host"); }
    void endFacebookLoginInProgress() override {}

private:
    // A random id made once per installation.
    static std::string storedDeviceId() {
        engine::KeyValueStore& store = engine::KeyValueStore::getInstance();
        std::string id = store.getStringForKey(kDeviceIdKey, "");
        // Returning the kept id first is what makes it stable between runs; a new one is made only
        // when the store has none.
        if (!id.empty()) return id;
        std::random_device device;
        static const char kHex[] = "0123456789abcdef";
        id = "desktop-";
        // Sixteen hex digits of four random bits each give 64 bits.
        for (int i = 0; i < 16; ++i)
            id += kHex[device() % 16];
        store.setStringForKey(kDeviceIdKey, id);
        return id;
    }

    CSubject facebookSubject_;
};

ISNSClientHost* installedHost = nullptr;

} // namespace

ISNSClientHost& snsClientHost() {
    if (installedHost != nullptr) return *installedHost;
    return *GameState::get().getOrMake<BuiltInSNSClientHost>(GameSlot::SNS_DESKTOP_HOST,
                                                             [] { return std::make_unique<BuiltInSNSClientHost>(); });
}

void setSNSClientHost(ISNSClientHost* host) {
    // Only the pointer changes: observers attached to the previous host's subject are not moved to
    // the new one.
    installedHost = host;
}
