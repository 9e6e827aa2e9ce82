#include "scene/TextFit.h"

#include "engine/scene/Label.h"

void fitLabelToBox(engine::Label* label, const engine::Size& box, float smallestFontSize) {
    if (label == nullptr || box.width <= 0 || box.height <= 0) return;
    label->setDimensions(box.width, 0);
    engine::TTFConfig config = label->getTTFConfig();
    while (label->getContentSize().height > box.height && config.fontSize - 2.0f >= smallestFontSize) {
        config.fontSize -= 2.0f;
        if (!label->setTTFConfig(config)) return;
    }
}
