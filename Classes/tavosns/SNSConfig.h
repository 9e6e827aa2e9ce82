#pragma once
// Start-up of the game-server client, run by the launch screen: reads the Facebook id bound
// to this installation, loads the head pictures' atlas, starts the client with the product
// code, merges the settings store's best values into the player's scores and logs the guest
// in again when the player has a name. Main thread only.

#include <cstdint>
#include <memory>

class CSNSConfig {
public:
    static constexpr const char* KEY_BIND_FACEBOOK_ID = "sns_i64BindFacebookID";
    static constexpr const char* HEADS_ATLAS = "ui_facebook/snsHeads.plist";

    static CSNSConfig* GetInstance();
    static void InitConfig();

    int64_t getBindFacebookID() const { return bindFacebookId_; }

private:
    friend struct std::default_delete<CSNSConfig>;
    CSNSConfig() = default;
    int64_t bindFacebookId_ = 0;
};
