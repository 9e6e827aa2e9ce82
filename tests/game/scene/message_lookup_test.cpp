// The screens' texts read from the message table in the game's language: a layout's text that
// names a message shows the table's text, and a message the table lacks falls back to the text
// the screen wrote, with a log line.
#include "GameSceneFixture.h"

#include "support/GameResources.h"

#include "manager/GameDataManager.h"

#include "engine/base/Log.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

namespace scenetest {
namespace {

using MessageLookupTest = GameSceneTest;

bool hasCjk(const std::string& text) {
    // UTF-8 lead bytes of the CJK ideographs (U+4E00..U+9FFF) are 0xE4..0xE9.
    for (unsigned char c : text)
        if (c >= 0xE4 && c <= 0xE9) return true;
    return false;
}

TEST_F(MessageLookupTest, LayoutTextsFollowTheLanguageAndMissingMessagesFallBackWithALogLine) {
    struct Case {
        const char* language;
        const char* layout;
        const char* widget;
        const char* written;
        bool chinese;
    };
    const Case cases[] = {
        {"cn", "GameOverLayer.csb", "resultTitle", "GAME OVER", true},
        {"cn", "ChooseLoginWayLayer.csb", "title", "LOG IN", true},
        {"cn", "BuySkillLayer.csb", "hint", "Drag to choose a skill", true},
        {"en", "GameOverLayer.csb", "resultTitle", "GAME OVER", false},
        {"en", "BuySkillLayer.csb", "hint", "Drag to choose a skill", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.language) + " " + c.layout);
        testsupport::ScopedGameLanguage language(c.language);
        engine::ScopedLogCapture log;
        engine::Node* root = engine::ui::LayoutLoader::createNode(c.layout);
        ASSERT_NE(root, nullptr);
        engine::ui::Text* text = engine::ui::findWidget<engine::ui::Text>(root, c.widget);
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(hasCjk(text->getString()), c.chinese) << text->getString();
        if (!c.chinese) {
            EXPECT_EQ(text->getString(), c.written);
        }
        EXPECT_FALSE(log.contains("message table: no message"));
    }

    for (const char* language : {"en", "cn"}) {
        SCOPED_TRACE(language);
        testsupport::ScopedGameLanguage scoped(language);
        engine::ScopedLogCapture log;
        EXPECT_EQ(GameDataManager::message("NO_SUCH_MESSAGE", "written here"), "written here");
        EXPECT_TRUE(log.contains("message table: no message \"NO_SUCH_MESSAGE\", showing \"written here\""));
        EXPECT_TRUE(hasCjk(GameDataManager::message("RANK_LOAD_FAILED", "LOAD FAILED!")) == (std::string(language) == "cn"));
    }
}

} // namespace
} // namespace scenetest
