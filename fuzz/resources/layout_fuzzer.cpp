// Designer layouts are files on the device: any bytes must read to a description or to nothing,
// and a description must build to a node tree (or nothing) that can be searched and freed.
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/ui/LayoutLoader.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static engine::ScopedLogCapture quiet; // the loader logs every fault; keep the output readable
    quiet.clear();
    const engine::LayoutDescription layout = engine::parseLayout(
        std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.csb");
    if (layout.valid) {
        (void)layout.root.findByName("startBtn");
        if (engine::Node* root = engine::ui::LayoutLoader::createNode(layout)) {
            (void)engine::ui::findWidgetByName(root, "startBtn");
        }
    }
    engine::AutoreleasePool::getInstance().clear();
    return 0;
}
