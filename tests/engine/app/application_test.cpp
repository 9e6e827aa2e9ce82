/*
 * Checks two pieces of process-wide state behind Application: the current instance and the choice
 * of language. A minimal subclass makes the abstract parts concrete, and a scoped guard sets
 * locale variables and puts the old ones back. The language test runs a table of variable settings
 * through one application object, then sets the override and clears it again.
 */
#include <cstdlib>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "engine/app/Application.h"

namespace {

using engine::Application;
using engine::LanguageType;

class CountingApplication : public Application {
public:
    // The count is raised before the comparison, so the first call already returns true.
    bool applicationDidFinishLaunching() override { return ++launches > 0; }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
    int launches = 0;
};

// Sets or clears an environment variable for the lifetime of the object.
class ScopedEnv {
public:
    // The old value is copied because setenv may invalidate the pointer getenv returned. A null
    // value unsets the variable, while "" sets it to empty, and the table below uses both. The
    // name is kept as a pointer and must outlive the object.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) setenv(name, value, 1);
        else unsetenv(name);
    }
    ~ScopedEnv() {
        // A variable that was unset before is unset again, not left empty.
        if (old_) setenv(name_, old_->c_str(), 1);
        else unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(ApplicationTest, TheLiveObjectIsTheInstanceUntilItDies) {
    // Holds only while no other Application is alive in the process.
    EXPECT_EQ(Application::getInstance(), nullptr);
    {
        CountingApplication app;
        EXPECT_EQ(Application::getInstance(), &app);
        EXPECT_TRUE(Application::getInstance()->applicationDidFinishLaunching());
    }
    EXPECT_EQ(Application::getInstance(), nullptr);
}

TEST(ApplicationTest, TheLanguageComesFromTheLocaleVariablesInTheirOrderOrTheOverride) {
    struct Case {
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        LanguageType expected;
        const char* code;
    };
    // Variables are consulted as LC_ALL, LC_MESSAGES, LANG. With "C", "POSIX" and "zh_CN.UTF-8"
    // the first two name no language, so LANG decides and gives Chinese; when none decides,
    // English is expected.
    const Case cases[] = {
        {nullptr, nullptr, "zh_CN.UTF-8", LanguageType::CHINESE, "zh"},
        {nullptr, nullptr, "en_GB.UTF-8", LanguageType::ENGLISH, "en"},
        {nullptr, nullptr, "de_DE", LanguageType::GERMAN, "de"},
        {nullptr, nullptr, "C", LanguageType::ENGLISH, "en"},
        {nullptr, nullptr, nullptr, LanguageType::ENGLISH, "en"},
        {"zh_TW.UTF-8", nullptr, "en_US.UTF-8", LanguageType::CHINESE, "zh"},
        {nullptr, "fr_FR.UTF-8", "zh_CN.UTF-8", LanguageType::FRENCH, "fr"},
        {"", nullptr, "ja_JP.UTF-8", LanguageType::JAPANESE, "ja"},
        {"C", "POSIX", "zh_CN.UTF-8", LanguageType::CHINESE, "zh"},
        // A value that names no language the game knows passes the question on, too.
        {"xx_YY.UTF-8", nullptr, "zh_CN.UTF-8", LanguageType::CHINESE, "zh"},
        {nullptr, "k", "zh_TW", LanguageType::CHINESE, "zh"},
        {nullptr, nullptr, "tlh_QO.UTF-8", LanguageType::ENGLISH, "en"},
    };
    CountingApplication app;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lang ? c.lang : "(no LANG)");
        // The guards end with each pass, so no case sees the settings of the one before.
        ScopedEnv all("LC_ALL", c.lcAll);
        ScopedEnv messages("LC_MESSAGES", c.lcMessages);
        ScopedEnv lang("LANG", c.lang);
        EXPECT_EQ(app.getCurrentLanguage(), c.expected);
        EXPECT_EQ(app.getCurrentLanguageCode(), c.code);
    }
    ScopedEnv lang("LANG", "en_US.UTF-8");
    Application::setLanguageOverride(LanguageType::CHINESE);
    EXPECT_EQ(app.getCurrentLanguage(), LanguageType::CHINESE);
    // The override is static and would outlive app, so it is cleared here; the next check shows
    // that the locale decides again.
    Application::setLanguageOverride(std::nullopt);
    EXPECT_EQ(app.getCurrentLanguage(), LanguageType::ENGLISH);
}

} // namespace
