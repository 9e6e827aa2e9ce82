/*
 * Packs analytics events and bonuses into Java calls and ignores their outcome, so a failed call
 * never disturbs the game.
 */
#include "platform/MobClickCpp.h"

#include "platform/JavaHost.h"

#include <string>

namespace umeng {

namespace {
// The empty alternative stands for a Java null, keeping "no label" distinct from an empty label.
JavaValue textOrNull(const char* text) {
    if (text == nullptr) return std::monostate{};
    return std::string(text);
}
} // namespace

void MobClickCpp::event(const char* eventId, const char* label) {
    JavaValue ignored;
    callJavaStatic({HELPER_CLASS, "event", "(Ljava/lang/String;Ljava/lang/String;)V"},
                   {textOrNull(eventId), textOrNull(label)}, ignored);
}

void MobClickCpp::bonus(double coin, int source) {
    JavaValue ignored;
    callJavaStatic({GAME_AGENT_CLASS, "bonus", "(DI)V"}, {coin, source}, ignored);
}

void MobClickCpp::bonus(const char* item, int amount, double price, int source) {
    JavaValue ignored;
    // Unlike an event's texts, a null item is sent as an empty string.
    callJavaStatic({GAME_AGENT_CLASS, "bonus", "(Ljava/lang/String;IDI)V"},
                   {std::string(item != nullptr ? item : ""), amount, price, source}, ignored);
}

} // namespace umeng
