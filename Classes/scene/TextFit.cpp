/*
 * Shrinks a label's font until its wrapped text is no taller than a box. The counting variant
 * reuses this by putting the longest text in for the measurement, with one line's height as the
 * box.
 */
#include "scene/TextFit.h"

#include "engine/base/Log.h"
#include "engine/scene/Label.h"
#include "platform/TextTrim.h"

#include <sstream>
#include <string>

namespace {

// The message with each of its lines trimmed: spaces written to centre a line by hand would push a
// centred, wrapped line off its middle.
std::string trimmedLines(const std::string& text) {
    std::istringstream lines(text);
    std::string line, joined;
    // A flag rather than a test for empty text, so a blank first line keeps its line break.
    bool first = true;
    while (std::getline(lines, line)) {
        if (!first) joined += '\n';
        joined += texttrim::trim(line);
        first = false;
    }
    return joined;
}

} // namespace

bool fitLabelToBox(engine::Label* label, const engine::Size& box, float smallestFontSize) {
    if (label == nullptr || box.width <= 0 || box.height <= 0) return false;
    const std::string trimmed = trimmedLines(label->getString());
    if (trimmed != label->getString()) label->setString(trimmed);
    // Height 0 leaves the height open, so the content size below measures the wrapped text.
    label->setDimensions(box.width, 0);
    engine::TTFConfig config = label->getTTFConfig();
    // Steps of 2 never pass the smallest size: from 21 with a limit of 16 it tries 19 and 17, then
    // stops.
    while (label->getContentSize().height > box.height && config.fontSize - 2.0f >= smallestFontSize) {
        config.fontSize -= 2.0f;
        if (!label->setTTFConfig(config)) return false;
    }
    if (label->getContentSize().height <= box.height) return true;
    engine::log("text fit: \"%s\" is %.0f points tall at size %.0f, its box %.0f", label->getString().c_str(),
                label->getContentSize().height, config.fontSize, box.height);
    return false;
}

bool fitCountToWidth(engine::Label* label, const std::string& lastText, float width, float smallestFontSize) {
    if (label == nullptr || width <= 0) return false;
    const std::string shown = label->getString();
    // Taken before the text changes: a last text that wraps grows taller than this.
    const float lineHeight = label->getContentSize().height;
    label->setString(lastText);
    const bool fits = fitLabelToBox(label, engine::Size(width, lineHeight), smallestFontSize);
    // Only the text goes back; the fitted font size and width stay.
    label->setString(shown);
    return fits;
}
