/*
 * Keeps the pointer to the live application object together with process-wide settings: the
 * drawing surface attributes and an optional forced language. The constructor registers the object
 * and the destructor withdraws it, while the settings are file-level state that outlives it.
 * Language lookup goes from the override to the environment to English, and one table serves both
 * directions, from code to language and back.
 */
#include "engine/app/Application.h"

#include <cstdlib>

#include "engine/base/Log.h"

namespace engine {

namespace {
Application* currentApplication = nullptr;
GLContextAttrs contextAttrs;
std::optional<LanguageType> languageOverride;

struct LanguageCode {
    const char* code;
    LanguageType language;
};

// Both lookups scan from the top and take the first match, so a second row for the same code or
// language would have no effect on that lookup.
constexpr LanguageCode kLanguageCodes[] = {
    {"en", LanguageType::ENGLISH},
    {"zh", LanguageType::CHINESE},
    {"fr", LanguageType::FRENCH},
    {"it", LanguageType::ITALIAN},
    {"de", LanguageType::GERMAN},
    {"es", LanguageType::SPANISH},
    {"nl", LanguageType::DUTCH},
    {"ru", LanguageType::RUSSIAN},
    {"ko", LanguageType::KOREAN},
    {"ja", LanguageType::JAPANESE},
    {"hu", LanguageType::HUNGARIAN},
    {"pt", LanguageType::PORTUGUESE},
    {"ar", LanguageType::ARABIC},
    {"nb", LanguageType::NORWEGIAN},
    {"pl", LanguageType::POLISH},
    {"tr", LanguageType::TURKISH},
    {"uk", LanguageType::UKRAINIAN},
    {"ro", LanguageType::ROMANIAN},
    {"bg", LanguageType::BULGARIAN},
};
} // namespace

Application::Application() {
    ENGINE_ASSERT(currentApplication == nullptr, "only one application object may exist");
    currentApplication = this;
}

Application::~Application() {
    // Destroying an object that is not the registered one leaves the pointer alone.
    if (currentApplication == this) currentApplication = nullptr;
}

Application* Application::getInstance() {
    return currentApplication;
}

void Application::initGLContextAttrs() {}

void Application::setGLContextAttrs(const GLContextAttrs& attrs) {
    contextAttrs = attrs;
}

GLContextAttrs Application::getGLContextAttrs() {
    return contextAttrs;
}

std::optional<LanguageType> Application::languageFromLocale(const std::string& locale) {
    if (locale.size() < 2) return std::nullopt;
    // Only the first two characters count, and case matters: "pt_BR" reads as "pt", while "EN_us"
    // matches nothing.
    const std::string prefix = locale.substr(0, 2);
    for (const LanguageCode& entry : kLanguageCodes) {
        if (prefix == entry.code) return entry.language;
    }
    // Further codes for Norwegian. They share the enumerator of "nb", so a "nn_NO" locale is
    // reported back as "nb" by getCurrentLanguageCode.
    if (prefix == "no" || prefix == "nn") return LanguageType::NORWEGIAN;
    return std::nullopt;
}

LanguageType Application::getCurrentLanguage() const {
    if (languageOverride) return *languageOverride;
    // The first variable that names a language decides, in the C library's order; a neutral
    // "C" or "POSIX" (common in build machines' LC_ALL) passes the question on.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value == nullptr) continue;
        // A language outside the table passes the question on as well: LC_ALL=fi_FI with
        // LANG=de_DE gives German.
        if (auto language = languageFromLocale(value)) return *language;
    }
    return LanguageType::ENGLISH;
}

std::string Application::getCurrentLanguageCode() const {
    const LanguageType language = getCurrentLanguage();
    for (const LanguageCode& entry : kLanguageCodes) {
        if (entry.language == language) return entry.code;
    }
    // Each enumerator has a row at present, so this is reached only when one is added without
    // extending the table.
    return "en";
}

void Application::setLanguageOverride(std::optional<LanguageType> language) {
    languageOverride = language;
}

} // namespace engine
