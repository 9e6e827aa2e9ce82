// The layout reader and loader take outside files: damaged copies of a real layout must load as
// something or as nothing, never crash. A fixed seed keeps the damage the same on every run.
#include "engine/base/Log.h"
#include "engine/ui/LayoutDescription.h"
#include "engine/ui/LayoutLoader.h"
#include "WidgetFixture.h"

#include <random>
#include <string>

namespace {

// Nested children, several widget kinds, number arrays, booleans and image names give the edits
// many kinds of value to hit. The opacity of 300 is out of a byte's range even before any damage.
const char* kSource = R"({"version": 1, "size": [540, 960], "root": {"name": "root", "kind": "Node",
 "children": [
  {"name": "panel", "kind": "Panel", "size": [300, 200], "backgroundColor": [1, 2, 3],
   "backgroundOpacity": 100, "clipping": true, "backgroundImage": "bg.png", "scale9": true,
   "capInsets": [1, 1, 2, 2], "children": [
     {"name": "btn", "kind": "Button", "normal": "bg.png", "title": "Go", "titleSize": 20},
     {"name": "txt", "kind": "Text", "text": "12", "size": [50, 20], "hAlign": "center"},
     {"name": "field", "kind": "TextField", "maxLength": 3, "placeHolder": "?"}]},
  {"name": "list", "kind": "ListView", "size": [100, 100], "direction": "horizontal",
   "children": [{"name": "row", "kind": "Panel", "size": [40, 40]},
                {"name": "img", "kind": "ImageView", "image": "bg.png", "scale": [2, 0.5]}]},
  {"name": "spr", "kind": "Sprite", "image": "bg.png", "rotation": 45, "opacity": 300}]}})";

class LayoutMutationTest : public widgettest::WidgetFixture {};

TEST_F(LayoutMutationTest, DamagedLayoutsNeverCrashTheReaderOrTheLoader) {
    addFrame("bg.png", 10, 10);
    engine::ScopedLogCapture quiet;
    // The C++ standard fixes the number sequence of mt19937 for a seed, and the plain remainders
    // below keep it; a standard distribution could pick other edits under another library.
    std::mt19937 random(20261223);
    const std::string source = kSource;
    // Used one character at a time: 0-9 here is the three characters 0, - and 9, not a range. The
    // last two are a control byte and 0xff, which can't occur in valid UTF-8.
    const std::string noise = "{}[]\",:0-9e.tfn \\\x01\xff";
    int loaded = 0;
    for (int round = 0; round < 400; ++round) {
        std::string text = source;
        const int edits = 1 + static_cast<int>(random() % 4);
        for (int e = 0; e < edits; ++e) {
            const size_t at = random() % text.size();
            switch (random() % 3) {
            case 0: text[at] = noise[random() % noise.size()]; break;
            case 1: text.erase(at, 1 + random() % 8); break;
            default: text.insert(at, 1, noise[random() % noise.size()]); break;
            }
            // The next edit takes a remainder by text.size(), which must not be zero.
            if (text.empty()) text = "{";
        }
        const engine::LayoutDescription layout = engine::parseLayout(text, "mutated.csb");
        engine::Node* root = engine::ui::LayoutLoader::createNode(layout);
        // The loader must agree with the reader: a node for a valid layout, null for an invalid
        // one.
        EXPECT_EQ(root != nullptr, layout.valid) << text;
        if (root != nullptr) {
            ++loaded;
            // A frame in the scene puts the damaged values through the engine's frame work too,
            // not just through creation.
            scene->addChild(root);
            step(1);
            root->removeFromParent();
        }
    }
    // Most single edits still leave valid JSON somewhere: both paths were exercised.
    EXPECT_GT(loaded, 20);
    EXPECT_LT(loaded, 400);
}

} // namespace
