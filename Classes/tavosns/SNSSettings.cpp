/*
 * Builds the client's settings in a single object that GameState owns in its SNS_SETTINGS slot.
 * The constructor and reset() share one path, so both overwrite every field, including values the
 * setters put there. The environment is read only at those moments.
 */
#include "tavosns/SNSSettings.h"

#include "manager/GameState.h"

#include <cstdlib>

namespace {

// A variable that is set but empty counts as unset and gives the fallback.
std::string fromEnvironment(const char* name, const char* fallback) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0' ? value : fallback;
}

} // namespace

CSNSSettings& CSNSSettings::getInstance() {
    return *GameState::get().getOrMake<CSNSSettings>(
        GameSlot::SNS_SETTINGS, [] { return std::unique_ptr<CSNSSettings>(new CSNSSettings()); });
}

CSNSSettings::CSNSSettings() {
    reset();
}

void CSNSSettings::reset() {
    mainUrl_ = fromEnvironment(ENV_MAIN_URL, DEFAULT_MAIN_URL);
    alternativeUrl_ = fromEnvironment(ENV_ALTERNATIVE_URL, DEFAULT_ALTERNATIVE_URL);
    developmentUrl_ = fromEnvironment(ENV_DEVELOPMENT_URL, DEFAULT_DEVELOPMENT_URL);
    productCode_ = fromEnvironment(ENV_PRODUCT_CODE, DEFAULT_PRODUCT_CODE);
    cacheKey_ = DEFAULT_CACHE_KEY;
    deviceId_ = fromEnvironment(ENV_DEVICE_ID, "");
    facebookGraphUrl_ = fromEnvironment(ENV_FACEBOOK_GRAPH_URL, DEFAULT_FACEBOOK_GRAPH_URL);
}
