#include "scene/TextFit.h"

#include "engine/base/Log.h"
#include "engine/scene/Label.h"

bool fitLabelToBox(engine::Label* label, const engine::Size& box, float smallestFontSize) {
    if (label == nullptr || box.width <= 0 || box.height <= 0) return false;
    label->setDimensions(box.width, 0);
    engine::TTFConfig config = label->getTTFConfig();
    while (label->getContentSize().height > box.height && config.fontSize - 2.0f >= smallestFontSize) {
        config.fontSize -= 2.0f;
        if (!label->setTTFConfig(config)) return false;
    }
    if (label->getContentSize().height <= box.height) return true;
    engine::log("text fit: \"%s\" is %.0f points tall at size %.0f, its box %.0f", label->getString().c_str(),
                label->getContentSize().height, config.fontSize, box.height);
    return false;
}
