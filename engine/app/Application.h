#pragma once
// The application base. The game derives its application object from it; the platform
// backend (desktop host, JNI host) creates that object and calls the hooks on the main thread.

#include <optional>
#include <string>

namespace engine {

enum class LanguageType {
    ENGLISH,
    CHINESE,
    FRENCH,
    ITALIAN,
    GERMAN,
    SPANISH,
    DUTCH,
    RUSSIAN,
    KOREAN,
    JAPANESE,
    HUNGARIAN,
    PORTUGUESE,
    ARABIC,
    NORWEGIAN,
    POLISH,
    TURKISH,
    UKRAINIAN,
    ROMANIAN,
    BULGARIAN,
};

// Bits of the drawing surface the game asks for before the window is made.
struct GLContextAttrs {
    int redBits = 8;
    int greenBits = 8;
    int blueBits = 8;
    int alphaBits = 8;
    int depthBits = 24;
    int stencilBits = 8;
};

class Application {
public:
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The application object alive now, or nullptr.
    static Application* getInstance();

    // Before the window is made: set the context attributes (setGLContextAttrs).
    virtual void initGLContextAttrs();
    // Once, when the app has finished launching; false stops the launch.
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;

    static void setGLContextAttrs(const GLContextAttrs& attrs);
    static GLContextAttrs getGLContextAttrs();

    // The device language: the override when set, otherwise the first of LC_ALL, LC_MESSAGES
    // and LANG that names a known language ("zh..." is Chinese); English when none does.
    LanguageType getCurrentLanguage() const;
    // The two-letter code of that language ("en", "zh", ...).
    std::string getCurrentLanguageCode() const;
    // Forces the language (the desktop host's setting, tests); nullopt goes back to the
    // environment.
    static void setLanguageOverride(std::optional<LanguageType> language);

    // Reads a locale name such as "zh_CN.UTF-8" or "en_US"; nullopt when it names no language
    // we know ("C", "POSIX", empty).
    static std::optional<LanguageType> languageFromLocale(const std::string& locale);
};

} // namespace engine
