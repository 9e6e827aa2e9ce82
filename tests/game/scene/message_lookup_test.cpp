// The screens' texts read from the message table in the game's language: a layout's text that
// names a message shows the table's text, and a message the table lacks falls back to the text
// the screen wrote, with a log line.
#include "GameSceneFixture.h"

#include "support/GameResources.h"

#include "manager/GameDataManager.h"

#include "engine/base/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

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

bool hasLetters(const std::string& text) {
    for (unsigned char c : text)
        if (std::isalpha(c)) return true;
    return false;
}

// The words written on the buttons under the node: each button's title and the texts inside it.
void collectButtonWords(engine::Node* node, bool insideButton, std::vector<std::string>& words) {
    auto* button = dynamic_cast<engine::ui::Button*>(node);
    if (button != nullptr && !button->getTitleText().empty()) words.push_back(button->getTitleText());
    if (auto* text = dynamic_cast<engine::ui::Text*>(node); text != nullptr && insideButton)
        words.push_back(text->getString());
    for (engine::Node* child : node->getChildren()) collectButtonWords(child, insideButton || button != nullptr, words);
}

// In Chinese no button of any screen's layout says an English word (the brand name Facebook
// aside): the buttons' pictures carry no words and the words written on them come from the
// message table. The skill names are in the table too, in both languages.
TEST_F(MessageLookupTest, InChineseTheButtonsWordsAndTheSkillNamesAreChinese) {
    testsupport::ScopedGameLanguage language("cn");
    engine::ScopedLogCapture log;
    int layouts = 0, words = 0;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(GAME_TEST_RESOURCES_DIR) + "res")) {
        if (entry.path().extension() != ".csb") continue;
        SCOPED_TRACE(entry.path().filename().string());
        engine::Node* root = engine::ui::LayoutLoader::createNode(entry.path().filename().string());
        ASSERT_NE(root, nullptr);
        ++layouts;
        std::vector<std::string> found;
        collectButtonWords(root, false, found);
        for (const std::string& word : found) {
            if (word == "FACEBOOK" || (!hasLetters(word) && !hasCjk(word))) continue; // a brand, a number
            ++words;
            EXPECT_TRUE(hasCjk(word)) << "a button says \"" << word << "\"";
        }
    }
    EXPECT_EQ(layouts, 6);
    EXPECT_GE(words, 10);
    for (int id = 1; id <= 8; ++id) EXPECT_TRUE(hasCjk(GameDataManager::message("SKILL_NAME_" + std::to_string(id), "")));
    EXPECT_FALSE(log.contains("message table: no message"));
}

} // namespace
} // namespace scenetest
