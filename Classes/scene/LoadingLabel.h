#pragma once
// The text of a waiting panel ("connecting", "loading"): a TrueType label that cycles one to
// three dots behind its text, one step every half second. Creation fails (null) when the font
// file does not exist. Main thread only; the dot step is scheduled on the label itself, so it
// stops with the label.

#include "engine/scene/Label.h"

#include <string>

class LoadingLabel : public engine::Label {
public:
    // Seconds between two dot steps.
    static constexpr float DOT_INTERVAL = 0.5f;

    static LoadingLabel* createWithTTF(const std::string& text, const std::string& fontFile,
                                       float fontSize, const engine::Size& dimensions,
                                       engine::TextHAlignment hAlignment,
                                       engine::TextVAlignment vAlignment);

    const std::string& getBaseText() const { return baseText; }
    int getDotCount() const { return dotCount; }

private:
    bool setUp(const std::string& text, const std::string& fontFile, float fontSize,
               const engine::Size& dimensions);
    // The dot count steps 0, 1, 2, 0, ...; the text shows one more dot than the count.
    void stepDots(float dt);

    std::string baseText;
    int dotCount = 0;
};
