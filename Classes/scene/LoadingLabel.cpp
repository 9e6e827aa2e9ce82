/*
 * Creates a label in two stages: createWithTTF checks the font file and makes the object, then
 * setUp applies the font and starts the timer. Each timer step rebuilds the text from the stored
 * base text.
 */
#include "scene/LoadingLabel.h"

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"

LoadingLabel* LoadingLabel::createWithTTF(const std::string& text, const std::string& fontFile,
                                          float fontSize, const engine::Size& dimensions,
                                          engine::TextHAlignment hAlignment,
                                          engine::TextVAlignment vAlignment) {
    if (!engine::FileUtils::getInstance().isFileExist(fontFile)) {
        engine::log("LoadingLabel: no font file %s", fontFile.c_str());
        return nullptr;
    }
    auto* label = new (std::nothrow) LoadingLabel();
    if (label == nullptr) return nullptr;
    if (!label->init()) {
        // Not yet in the autorelease pool, so the only reference has to be dropped by hand.
        label->release();
        return nullptr;
    }
    label->autorelease();
    label->setAlignment(hAlignment, vAlignment);
    label->setUp(text, fontFile, fontSize, dimensions);
    return label;
}

bool LoadingLabel::setUp(const std::string& text, const std::string& fontFile, float fontSize,
                         const engine::Size& dimensions) {
    // Glyphs rendered as needed, no distance field, no outline.
    const engine::TTFConfig config(fontFile, fontSize, engine::GlyphCollection::DYNAMIC, nullptr,
                                   false, 0);
    // A font that cannot be configured leaves a plain label without the dots.
    if (!setTTFConfig(config)) return false;
    setDimensions(dimensions.width, dimensions.height);
    setString(text);
    // Kept without dots, so that each step replaces the old dots instead of adding to them.
    baseText = text;
    dotCount = 0;
    schedule([this](float dt) { stepDots(dt); }, DOT_INTERVAL, "loading_dots");
    return true;
}

void LoadingLabel::stepDots(float) {
    // The count moves before the text is set: the plain text is followed by two dots (count 1),
    // then three, then one.
    dotCount = (dotCount + 1) % 3;
    static const char* const kDots[] = {".", "..", "..."};
    setString(baseText + kDots[dotCount]);
}
