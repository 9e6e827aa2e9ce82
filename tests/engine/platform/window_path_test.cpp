// The window path, which is what players see, against the offscreen backend, which the other
// screenshot tests check: the same frames drawn by the window backend on SDL's offscreen video
// driver (no display) and by our rasteriser must look the same. With Mesa's OpenGL renderer the
// pictures may differ by filtering and rounding, so they are compared per pixel with a small
// tolerance; the software fallback draws with our rasteriser and must match exactly.
//
// Both pictures of each frame are saved under the build tree's screenshots/ folder
// (window_<name>.png and offscreen_<name>.png) for a look side by side.

#include "RenderTestSupport.h"
#include "TypicalScreen.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/platform/offscreen/OffscreenBackend.h"
#include "engine/platform/sdl/SdlBackend.h"
#include "engine/render/BlendFunc.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

using namespace engine;

namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 960;

Image pictureOf(const SdlBackend& window) {
    int w = 0, h = 0;
    std::vector<uint8_t> pixels = window.readPixels(&w, &h);
    Image picture(w, h);
    if (!picture.empty()) std::copy(pixels.begin(), pixels.end(), picture.data());
    return picture;
}

// A clean Director at the design size, the generated resources, the offscreen backend, and the
// window backend on SDL's offscreen video driver with the renderer the test names.
class WindowPathTest : public ::testing::Test {
protected:
    void SetUp() override {
        director()->reset();
        director()->setDesignResolutionSize(kWidth, kHeight, ResolutionPolicy::EXACT_FIT);
        ASSERT_TRUE(screentest::useGeneratedResources(GAME_RESOURCES_DIR));
        ASSERT_TRUE(offscreen.open(config()));
    }
    void TearDown() override {
        window.close();
        offscreen.close();
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "");
        director()->reset();
        AutoreleasePool::getInstance().clear();
    }
    static Director* director() { return Director::getInstance(); }
    static BackendConfig config(int width = kWidth, int height = kHeight) {
        BackendConfig c;
        c.width = width;
        c.height = height;
        c.vsync = false;
        c.clearColor = Color4B(0, 0, 0, 255);
        return c;
    }
    // "opengl": Mesa's OpenGL; "software": SDL's software renderer, so the fallback.
    bool openWindow(const char* renderDriver, int width = kWidth, int height = kHeight) {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, renderDriver);
        if (!window.open(config(width, height))) return false;
        window.setReadBack(true);
        return true;
    }
    // Draws the scene once through each backend (the scene stands still in between) and saves
    // both pictures under the name.
    void drawBoth(Scene* scene, const std::string& name) {
        offscreen.drawFrame(scene);
        window.drawFrame(scene);
        windowPicture = pictureOf(window);
        const std::string folder = std::string(WINDOW_SCREENSHOT_DIR) + "/";
        offscreen.frame().saveToFile(folder + "offscreen_" + name + ".png");
        windowPicture.saveToFile(folder + "window_" + name + ".png");
    }

    rendertest::ScopedResourceRoot res; // restores the file services and empties the caches
    OffscreenBackend offscreen;
    SdlBackend window;
    Image windowPicture;
};

TEST_F(WindowPathTest, OpenGlWindowDrawsWhatTheOffscreenBackendDraws) {
    ASSERT_TRUE(openWindow("opengl")) << "SDL's offscreen video driver needs Mesa's EGL and OpenGL (scripts/setup)";
    ASSERT_STREQ(window.rendererName(), "opengl");
    EXPECT_FALSE(window.drawsWithOwnRasterizer());
    for (const screentest::NamedScreen& c : screentest::typicalScreens()) {
        RefPtr<Scene> scene = c.make();
        ASSERT_GT(scene->getChildrenCount(), 1u) << c.name;
        drawBoth(scene.get(), c.name);
        ASSERT_EQ(windowPicture.width(), kWidth) << c.name;
        ASSERT_EQ(windowPicture.height(), kHeight) << c.name;
        rendertest::PictureDifference difference = rendertest::comparePictures(windowPicture, offscreen.frame(), 12);
        std::printf("%s: %.2f %% of pixels within 12, largest difference %d\n", c.name,
                    100.0 * difference.matchingShare, difference.largest);
        EXPECT_GE(difference.matchingShare, 0.99) << c.name << ": largest difference " << difference.largest;
    }
}

// The background frame (64 x 64) stretched over boxes up to the whole screen: SDL's software
// renderer read rows above the frame from 540 x 800 on, and before the texture for some memory
// layouts. Without a hardware renderer the window now draws exactly what the offscreen backend
// draws; the OpenGL window draws it within filtering tolerance.
TEST_F(WindowPathTest, StretchedBackgroundIsSampledFromItsFrameOnEveryRenderer) {
    const Size boxes[] = {{540, 540}, {540, 800}, {400, 960}, {540, 960}};
    for (const char* driver : {"software", "opengl"}) {
        ASSERT_TRUE(openWindow(driver)) << driver;
        EXPECT_EQ(window.drawsWithOwnRasterizer(), std::string(driver) == "software");
        for (const Size& box : boxes) {
            RefPtr<Scene> scene = screentest::stretchedBackground(box.width, box.height);
            const std::string name = std::string("stretched_") + driver + "_" + std::to_string(static_cast<int>(box.width)) +
                                     "x" + std::to_string(static_cast<int>(box.height));
            drawBoth(scene.get(), name);
            rendertest::PictureDifference difference = rendertest::comparePictures(windowPicture, offscreen.frame(), std::string(driver) == "software" ? 0 : 8);
            EXPECT_GE(difference.matchingShare, std::string(driver) == "software" ? 1.0 : 0.99)
                << name << ": largest difference " << difference.largest;
        }
        window.close();
    }
}

// A panel whose clear border stores black, scaled 4 times and turned 7 degrees over its own
// colour: filtering on either path must not show a darker rim where it meets the background.
// And the premultiplied factor pair draws as the normal draw-over on both paths.
TEST_F(WindowPathTest, NoDarkRimsAndOneBlendMeaningOnBothPaths) {
    ASSERT_TRUE(openWindow("opengl"));
    const Color4B edge(160, 160, 160, 255);
    Image panel(16, 16, Color4B(0, 0, 0, 0));
    for (int y = 2; y < 14; ++y)
        for (int x = 2; x < 14; ++x) panel.setPixel(x, y, edge);
    RefPtr<Texture2D> texture = Texture2D::createWithImage(panel);
    ASSERT_TRUE(texture);
    struct Case {
        const char* name;
        BlendFunc blend;
    };
    const Case cases[] = {{"straight", BlendFunc::ALPHA_NON_PREMULTIPLIED}, {"premultiplied", BlendFunc::ALPHA_PREMULTIPLIED}};
    for (const Case& c : cases) {
        RefPtr<Scene> scene = Scene::create();
        scene->addChild(LayerColor::create(edge), -1);
        Sprite* sprite = Sprite::createWithTexture(texture.get());
        sprite->setBlendFunc(c.blend);
        sprite->setScale(4.0f);
        sprite->setRotation(7.0f);
        sprite->setPosition(270, 480);
        scene->addChild(sprite);
        drawBoth(scene.get(), std::string("rim_") + c.name);
        for (const Image* picture : {&offscreen.frame(), &static_cast<const Image&>(windowPicture)}) {
            int darkest = 255;
            for (int y = 400; y < 560; ++y)
                for (int x = 190; x < 350; ++x) darkest = std::min<int>(darkest, picture->pixelAt(x, y).r);
            EXPECT_GE(darkest, 156) << c.name << (picture == &windowPicture ? " window" : " offscreen");
        }
    }

    // Half-transparent texels over a coloured background, per factor pair: the window and our
    // rasteriser agree.
    Image glass(8, 8, Color4B(250, 120, 30, 128));
    RefPtr<Texture2D> glassTexture = Texture2D::createWithImage(glass);
    const BlendFunc blends[] = {BlendFunc::ALPHA_NON_PREMULTIPLIED, BlendFunc::ALPHA_PREMULTIPLIED, BlendFunc::ADDITIVE,
                                BlendFunc{blend::ONE, blend::ONE}};
    for (const BlendFunc& blend : blends) {
        RefPtr<Scene> scene = Scene::create();
        scene->addChild(LayerColor::create(Color4B(20, 60, 200, 255)), -1);
        Sprite* sprite = Sprite::createWithTexture(glassTexture.get());
        sprite->setBlendFunc(blend);
        sprite->setScale(20.0f);
        sprite->setPosition(270, 480);
        scene->addChild(sprite);
        drawBoth(scene.get(), "blend_" + std::to_string(blend.src) + "_" + std::to_string(blend.dst));
        const Color4B ours = offscreen.frame().pixelAt(270, 480), theirs = windowPicture.pixelAt(270, 480);
        EXPECT_TRUE(rendertest::nearColor(ours, theirs, 3)) << blend.src << "/" << blend.dst;
        if (blend == BlendFunc::ALPHA_PREMULTIPLIED) {
            // Straight sources: the premultiplied pair is the normal draw-over.
            EXPECT_TRUE(rendertest::nearColor(ours, Color4B(135, 90, 115, 255), 2));
        }
    }
}

// A window twice the design size (--scale 2, or a HiDPI screen): the window backend reports
// two pixels a point, labels render their text at that density, and the window shows what the
// offscreen backend at the same size shows.
TEST_F(WindowPathTest, AWindowScaledTwiceDrawsItsLabelsAtTwoPixelsAPoint) {
    offscreen.close();
    ASSERT_TRUE(offscreen.open(config(2 * kWidth, 2 * kHeight)));
    ASSERT_TRUE(openWindow("opengl", 2 * kWidth, 2 * kHeight));
    EXPECT_FLOAT_EQ(director()->getPixelDensity(), 2.0f);
    RefPtr<Scene> scene = screentest::gameOverLayout();
    drawBoth(scene.get(), "game_over_layout_scale2");
    ASSERT_EQ(windowPicture.width(), 2 * kWidth);
    rendertest::PictureDifference difference = rendertest::comparePictures(windowPicture, offscreen.frame(), 12);
    EXPECT_GE(difference.matchingShare, 0.99) << "largest difference " << difference.largest;
    std::vector<Label*> labels;
    std::function<void(Node*)> collect = [&](Node* node) {
        if (auto* label = dynamic_cast<Label*>(node)) labels.push_back(label);
        for (Node* child : node->getChildren()) collect(child);
    };
    collect(scene.get());
    ASSERT_FALSE(labels.empty());
    for (Label* label : labels) {
        if (label->getTexture() == nullptr) continue;
        EXPECT_EQ(label->getRenderedDensity(), 2.0f) << label->getString();
        EXPECT_EQ(label->getTexture()->getPixelsWide(), static_cast<int>(std::ceil(label->getContentSize().width * 2)))
            << label->getString();
    }
}

} // namespace
