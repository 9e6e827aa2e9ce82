#pragma once
// Settings of the game-server client: the three base URLs, the product code, the key that
// scrambles the user cache file, and the device id the desktop reports.
//
// Each starts at the default below; an environment variable replaces it when set (the desktop
// game and the tests point the client at a local server this way), and the setters replace
// it for the rest of the run. Main thread only.

#include <array>
#include <string>

class CSNSSettings {
public:
    // Every base URL ends in "/services/"; a request URL is the base URL and the action path.
    static constexpr const char* DEFAULT_MAIN_URL = "http://127.0.0.1:8410/services/";
    static constexpr const char* DEFAULT_ALTERNATIVE_URL = "http://127.0.0.1:8411/services/";
    static constexpr const char* DEFAULT_DEVELOPMENT_URL =
        "http://127.0.0.1:8412/TAVO/services/";
    // Eight digits, then four capital letters.
    static constexpr const char* DEFAULT_PRODUCT_CODE = "20260101BRSH";
    // Control characters 1..31, so that no byte of a JSON text scrambles to zero.
    static constexpr std::array<int, 5> DEFAULT_CACHE_KEY = {0x13, 0x07, 0x1B, 0x05, 0x11};

    static constexpr const char* ENV_MAIN_URL = "GAME_SERVER_URL";
    static constexpr const char* ENV_ALTERNATIVE_URL = "GAME_SERVER_ALT_URL";
    static constexpr const char* ENV_DEVELOPMENT_URL = "GAME_SERVER_DEV_URL";
    static constexpr const char* ENV_PRODUCT_CODE = "GAME_PRODUCT_CODE";
    static constexpr const char* ENV_DEVICE_ID = "GAME_DEVICE_ID";
    // Where Facebook users' pictures are asked for; tests point it at a loopback server.
    static constexpr const char* DEFAULT_FACEBOOK_GRAPH_URL = "https://graph.facebook.com";
    static constexpr const char* ENV_FACEBOOK_GRAPH_URL = "GAME_FACEBOOK_GRAPH_URL";

    static CSNSSettings& getInstance();
    // Back to the defaults and the environment (tests).
    void reset();

    const std::string& getMainUrl() const { return mainUrl_; }
    void setMainUrl(const std::string& url) { mainUrl_ = url; }
    const std::string& getAlternativeUrl() const { return alternativeUrl_; }
    void setAlternativeUrl(const std::string& url) { alternativeUrl_ = url; }
    const std::string& getDevelopmentUrl() const { return developmentUrl_; }
    void setDevelopmentUrl(const std::string& url) { developmentUrl_ = url; }
    const std::string& getProductCode() const { return productCode_; }
    void setProductCode(const std::string& code) { productCode_ = code; }
    const std::array<int, 5>& getCacheKey() const { return cacheKey_; }
    void setCacheKey(const std::array<int, 5>& key) { cacheKey_ = key; }
    // Empty unless set: the desktop host then makes a stable id of its own.
    const std::string& getDeviceId() const { return deviceId_; }
    void setDeviceId(const std::string& id) { deviceId_ = id; }
    // The Graph API host of Facebook picture addresses, without a trailing slash.
    const std::string& getFacebookGraphUrl() const { return facebookGraphUrl_; }
    void setFacebookGraphUrl(const std::string& url) { facebookGraphUrl_ = url; }

private:
    CSNSSettings();

    std::string mainUrl_;
    std::string alternativeUrl_;
    std::string developmentUrl_;
    std::string productCode_;
    std::array<int, 5> cacheKey_{};
    std::string deviceId_;
    std::string facebookGraphUrl_;
};
