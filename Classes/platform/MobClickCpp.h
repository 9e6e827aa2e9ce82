#pragma once
// The analytics bridge: hands events and bonuses to the analytics service's Java classes in
// the host app, through the installed Java host. A class or method the host lacks makes the
// call do nothing. The JNI backend finds these classes once, when the library is loaded, as
// the app's class loader is only reachable then. Main thread only.

namespace umeng {

class MobClickCpp {
public:
    static constexpr const char* AGENT_CLASS = "com/umeng/analytics/MobclickAgent";
    static constexpr const char* HELPER_CLASS = "com/umeng/analytics/mobclick/game/MobClickCppHelper";
    static constexpr const char* GAME_AGENT_CLASS = "com/umeng/analytics/game/UMGameAgent";

    // An event with its identifier and label; a null label reaches Java as null.
    static void event(const char* eventId, const char* label = nullptr);
    // A coin bonus: `coin` coins from `source`.
    static void bonus(double coin, int source);
    // An item bonus: `amount` of `item`, worth `price`, from `source`.
    static void bonus(const char* item, int amount, double price, int source);
};

} // namespace umeng
