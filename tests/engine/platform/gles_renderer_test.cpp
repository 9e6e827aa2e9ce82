// The phone's OpenGL ES 2 renderer, run here on Mesa's software OpenGL ES through EGL without a
// display, against the offscreen backend (our rasteriser), which the other screenshot tests
// check: the typical screens must look the same within filtering and rounding tolerance, and
// hand-made draw lists (every blend mode, clips, coloured triangles, batches past the reach of
// 16-bit indices) must draw what our rasteriser draws. Both pictures of each screen are saved
// under the build tree's screenshots/ folder (gles_<name>.png beside offscreen_<name>.png).

#include "RenderTestSupport.h"
#include "TypicalScreen.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/platform/gles/GlesBackend.h"
#include "engine/platform/offscreen/OffscreenBackend.h"
#include "engine/render/BlendFunc.h"
#include "engine/render/PictureDrawer.h"
#include "engine/render/Renderer.h"
#include "engine/render/SoftwareRasterizer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/ParticleSystemQuad.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Sprite.h"
#include "support/HeadlessGlesContext.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

using namespace engine;

namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 960;

BackendConfig config() {
    BackendConfig c;
    c.width = kWidth;
    c.height = kHeight;
    c.clearColor = Color4B(0, 0, 0, 255);
    return c;
}

std::string screenshot(const std::string& name) { return std::string(GLES_SCREENSHOT_DIR) + "/" + name + ".png"; }

// A clean Director at the design size, the generated resources, the offscreen backend, and the
// OpenGL ES backend on a headless context of the screen's size, current on this thread.
class GlesRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        director()->reset();
        director()->setDesignResolutionSize(kWidth, kHeight, ResolutionPolicy::EXACT_FIT);
        ASSERT_TRUE(screentest::useGeneratedResources(GAME_RESOURCES_DIR));
        ASSERT_TRUE(offscreen.open(config()));
        context = testsupport::HeadlessGlesContext::create(kWidth, kHeight);
        ASSERT_TRUE(context) << "Mesa's EGL with OpenGL ES 2 is needed (scripts/setup)";
        ASSERT_TRUE(context->makeCurrent());
        ASSERT_TRUE(gles.open(config()));
    }
    void TearDown() override {
        if (context) {
            context->makeCurrent();
            gles.close();
        }
        context.reset();
        offscreen.close();
        director()->reset();
        AutoreleasePool::getInstance().clear();
    }
    static Director* director() { return Director::getInstance(); }

    // Draws the scene once through each backend (it stands still in between), saves both
    // pictures under the name and returns how far they are apart.
    rendertest::PictureDifference drawBoth(Scene* scene, const std::string& name) {
        offscreen.drawFrame(scene);
        gles.drawFrame(scene);
        const Image shown = gles.readPixels();
        offscreen.frame().saveToFile(screenshot("offscreen_" + name));
        shown.saveToFile(screenshot("gles_" + name));
        EXPECT_EQ(shown.width(), kWidth) << name;
        EXPECT_EQ(shown.height(), kHeight) << name;
        rendertest::PictureDifference difference = rendertest::comparePictures(shown, offscreen.frame(), 12);
        std::printf("%s: %.2f %% of pixels within 12, largest difference %d\n", name.c_str(),
                    100.0 * difference.matchingShare, difference.largest);
        return difference;
    }

    rendertest::ScopedResourceRoot res; // restores the file services and empties the caches
    OffscreenBackend offscreen;
    std::unique_ptr<testsupport::HeadlessGlesContext> context;
    GlesBackend gles;
};

TEST_F(GlesRendererTest, TypicalScreensLookAsTheOffscreenBackendDrawsThem) {
    std::printf("OpenGL ES on %s (EGL %s platform)\n", context->rendererName().c_str(), context->platformName().c_str());
    for (const screentest::NamedScreen& screen : screentest::typicalScreens()) {
        RefPtr<Scene> scene = screen.make();
        ASSERT_GT(scene->getChildrenCount(), 1u) << screen.name;
        rendertest::PictureDifference difference = drawBoth(scene.get(), screen.name);
        EXPECT_GE(difference.matchingShare, 0.99) << screen.name << ": largest difference " << difference.largest;
    }
}

// The draw list's batches are what is drawn: one draw call each on the playing field (its batches
// hold far fewer vertices than 16-bit indices reach), far fewer than its quads; a second frame of
// the same screen uploads no texture again; changed pixels are uploaded once and shown.
TEST_F(GlesRendererTest, BatchesAreDrawnWholeAndTexturesUploadedOnce) {
    screentest::TypicalScreen screen;
    gles.drawFrame(screen.scene.get());
    const GlesRenderer& renderer = *gles.gles();
    const uint64_t firstUploads = renderer.textureUploads();
    EXPECT_GT(firstUploads, 0u);
    EXPECT_EQ(renderer.lastDrawCalls(), renderer.lastBatches());
    EXPECT_LT(renderer.lastBatches() * 4, static_cast<uint32_t>(screen.quads)) << "quads " << screen.quads;
    for (int frame = 0; frame < 3; ++frame) gles.drawFrame(screen.scene.get());
    EXPECT_EQ(renderer.textureUploads(), firstUploads);

    RefPtr<Scene> scene = Scene::create();
    RefPtr<Texture2D> texture = Texture2D::createWithImage(Image(4, 4, Color4B(200, 30, 30, 255)));
    Sprite* sprite = Sprite::createWithTexture(texture.get());
    sprite->setScale(50.0f);
    sprite->setPosition(270, 480);
    scene->addChild(sprite);
    gles.drawFrame(scene.get());
    gles.drawFrame(scene.get());
    EXPECT_EQ(renderer.textureUploads(), firstUploads + 1);
    EXPECT_TRUE(rendertest::nearColor(gles.readPixels().pixelAt(270, 480), Color4B(200, 30, 30, 255), 0));
    texture->updateImage(Image(4, 4, Color4B(20, 220, 40, 255)));
    gles.drawFrame(scene.get());
    gles.drawFrame(scene.get());
    EXPECT_EQ(renderer.textureUploads(), firstUploads + 2);
    EXPECT_TRUE(rendertest::nearColor(gles.readPixels().pixelAt(270, 480), Color4B(20, 220, 40, 255), 0));
}

// The phone destroys the context in the background: the renderer forgets every GL object, and
// in the new context the program, buffers and textures are made again, so the screens look as
// before. A texture that goes away after the loss leaves nothing to delete.
TEST_F(GlesRendererTest, ScreensDrawAgainAfterTheContextIsLostAndMadeAnew) {
    screentest::TypicalScreen screen;
    EXPECT_GE(drawBoth(screen.scene.get(), "before_lost_context").matchingShare, 0.99);
    const GlesRenderer& renderer = *gles.gles();
    const uint64_t uploadsBefore = renderer.textureUploads();
    EXPECT_EQ(renderer.programBuilds(), 1u);
    RefPtr<Texture2D> goneAfterLoss = Texture2D::createWithImage(Image(8, 8, Color4B(1, 2, 3, 255)));
    RefPtr<Scene> withIt = Scene::create();
    withIt->addChild(Sprite::createWithTexture(goneAfterLoss.get()));
    gles.drawFrame(withIt.get());

    gles.contextLost();
    context.reset();
    context = testsupport::HeadlessGlesContext::create(kWidth, kHeight);
    ASSERT_TRUE(context);
    ASSERT_TRUE(context->makeCurrent());
    withIt = nullptr;
    goneAfterLoss = nullptr;
    AutoreleasePool::getInstance().clear();

    for (const screentest::NamedScreen& each : screentest::typicalScreens()) {
        RefPtr<Scene> scene = each.make();
        rendertest::PictureDifference difference = drawBoth(scene.get(), std::string("after_lost_context_") + each.name);
        EXPECT_GE(difference.matchingShare, 0.99) << each.name << ": largest difference " << difference.largest;
    }
    EXPECT_EQ(renderer.programBuilds(), 2u);
    EXPECT_GT(renderer.textureUploads(), uploadsBefore);
}

// Hand-made draw lists drawn by our rasteriser and by the renderer straight into the surface.
class GlesDrawListTest : public GlesRendererTest {
protected:
    Image drawnByRasterizer(const Renderer& list) {
        Image picture(kWidth, kHeight, Color4B(0, 0, 0, 255));
        SoftwareRasterizer(picture).drawBatches(list);
        return picture;
    }
    Image drawnByGles(const Renderer& list) {
        GlesRenderer renderer;
        renderer.setSurfaceSize(kWidth, kHeight);
        renderer.drawFrame(list, Color4B(0, 0, 0, 255));
        lastDrawCalls = renderer.lastDrawCalls();
        return renderer.readPixels();
    }
    uint32_t lastDrawCalls = 0;
};

RenderVertex corner(float x, float y, Color4B color, float u, float v) { return RenderVertex(Vec2(x, y), color, Vec2(u, v)); }

// Every factor pair the game's sprites and particle files use, over a background of two halves
// (opaque blue, and a half-transparent white stripe drawn over it), from textured and untextured
// sources.
TEST_F(GlesDrawListTest, EveryBlendModeMixesAsOurRasteriserDoes) {
    RefPtr<Texture2D> glass = Texture2D::createWithImage(Image(8, 8, Color4B(250, 120, 30, 128)));
    const BlendFunc blends[] = {BlendFunc::ALPHA_NON_PREMULTIPLIED, BlendFunc::ALPHA_PREMULTIPLIED, BlendFunc::ADDITIVE,
                                BlendFunc::DISABLE, BlendFunc{blend::ONE, blend::ONE}, BlendFunc{blend::DST_COLOR, blend::ZERO},
                                BlendFunc{blend::ZERO, blend::SRC_COLOR}, BlendFunc{blend::ONE_MINUS_DST_COLOR, blend::ONE},
                                BlendFunc{blend::SRC_ALPHA, blend::ONE_MINUS_DST_ALPHA}, BlendFunc{blend::DST_ALPHA, blend::ONE_MINUS_SRC_COLOR}};
    for (const BlendFunc& mode : blends) {
        Renderer list;
        list.beginFrame(kWidth, kHeight, Size(kWidth, kHeight));
        list.drawSolidRect(Size(kWidth, kHeight), Color4B(20, 60, 200, 255), AffineTransform::IDENTITY);
        AffineTransform stripe;
        stripe.tx = 0;
        stripe.ty = 400;
        list.drawSolidRect(Size(kWidth, 160), Color4B(255, 255, 255, 100), stripe);
        // A textured quad scaled 40 times and an untextured one in a half-transparent green.
        const RenderVertex textured[4] = {corner(100, 300, Color4B(255, 255, 255, 255), 0, 1),
                                          corner(420, 300, Color4B(255, 255, 255, 255), 1, 1),
                                          corner(420, 620, Color4B(255, 255, 255, 255), 1, 0),
                                          corner(100, 620, Color4B(255, 255, 255, 255), 0, 0)};
        list.drawQuad(glass.get(), mode, textured, AffineTransform::IDENTITY);
        const Color4B green(40, 230, 90, 150);
        const RenderVertex plain[4] = {corner(200, 100, green, 0, 0), corner(500, 100, green, 0, 0),
                                       corner(500, 900, green, 0, 0), corner(200, 900, green, 0, 0)};
        list.drawQuad(nullptr, mode, plain, AffineTransform::IDENTITY);
        const Image ours = drawnByRasterizer(list), theirs = drawnByGles(list);
        const std::string name = "blend_" + std::to_string(mode.src) + "_" + std::to_string(mode.dst);
        rendertest::PictureDifference difference = rendertest::comparePictures(theirs, ours, 3, true);
        EXPECT_GE(difference.matchingShare, 0.999) << name << ": largest difference " << difference.largest;
        if (difference.matchingShare < 0.999) {
            ours.saveToFile(screenshot("offscreen_" + name));
            theirs.saveToFile(screenshot("gles_" + name));
        }
    }
}

// Nested clip rectangles become scissor boxes on exactly the pixels our rasteriser fills: a
// quad larger than the clip covers the box and nothing beside it. And triangles with a colour per
// corner shade as ours do.
TEST_F(GlesDrawListTest, ClipsAndShadedTrianglesCoverTheSamePixels) {
    Renderer list;
    list.beginFrame(kWidth, kHeight, Size(kWidth, kHeight));
    list.pushClipRect(Rect(50.3f, 100.6f, 300.0f, 500.0f), AffineTransform::IDENTITY);
    list.drawSolidRect(Size(kWidth, kHeight), Color4B(250, 200, 0, 255), AffineTransform::IDENTITY);
    list.pushClipRect(Rect(200.0f, 50.0f, 300.0f, 200.5f), AffineTransform::IDENTITY);
    list.drawSolidRect(Size(kWidth, kHeight), Color4B(0, 120, 250, 255), AffineTransform::IDENTITY);
    list.popClipRect();
    list.popClipRect();
    // Design y up: the triangle covers pixel rows 650 to 940.
    const RenderVertex shaded[3] = {corner(30, 260, Color4B(255, 0, 0, 255), 0, 0), corner(500, 310, Color4B(0, 255, 0, 255), 0, 0),
                                    corner(260, 20, Color4B(0, 0, 255, 200), 0, 0)};
    const uint32_t indices[3] = {0, 1, 2};
    list.drawTriangles(nullptr, BlendFunc::ALPHA_NON_PREMULTIPLIED, shaded, 3, indices, 3, AffineTransform::IDENTITY);
    const Image ours = drawnByRasterizer(list), theirs = drawnByGles(list);
    ours.saveToFile(screenshot("offscreen_clips"));
    theirs.saveToFile(screenshot("gles_clips"));
    // Clip edges: every pixel the same, no tolerance.
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            if (y >= 640) continue; // the shaded triangle below is compared with a tolerance
            ASSERT_EQ(ours.pixelAt(x, y), theirs.pixelAt(x, y)) << x << ", " << y;
        }
    }
    rendertest::PictureDifference difference = rendertest::comparePictures(theirs, ours, 2, true);
    EXPECT_GE(difference.matchingShare, 0.999) << "largest difference " << difference.largest;
}

// One batch of more vertices than 16-bit indices reach (tiny tiles of one texture over the whole
// screen) is split into several draws and still covers every tile.
TEST_F(GlesDrawListTest, BatchesPastTheReachOfShortIndicesAreDrawnWhole) {
    Image checker(2, 2);
    checker.setPixel(0, 0, Color4B(255, 0, 0, 255));
    checker.setPixel(1, 0, Color4B(0, 255, 0, 255));
    checker.setPixel(0, 1, Color4B(0, 0, 255, 255));
    checker.setPixel(1, 1, Color4B(255, 255, 255, 255));
    RefPtr<Texture2D> texture = Texture2D::createWithImage(checker);
    Renderer list;
    list.beginFrame(kWidth, kHeight, Size(kWidth, kHeight));
    int tiles = 0;
    for (int y = 0; y < kHeight; y += 4) {
        for (int x = 0; x < kWidth; x += 6) {
            const Color4B tint(static_cast<uint8_t>(x % 256), static_cast<uint8_t>(y % 256), 200, 255);
            const float left = static_cast<float>(x), bottom = static_cast<float>(kHeight - y - 4);
            const RenderVertex quad[4] = {corner(left, bottom, tint, 0, 1), corner(left + 6, bottom, tint, 1, 1),
                                          corner(left + 6, bottom + 4, tint, 1, 0), corner(left, bottom + 4, tint, 0, 0)};
            list.drawQuad(texture.get(), BlendFunc::ALPHA_NON_PREMULTIPLIED, quad, AffineTransform::IDENTITY);
            ++tiles;
        }
    }
    ASSERT_EQ(list.batches().size(), 1u);
    ASSERT_GT(list.vertices().size(), 65536u);
    const Image ours = drawnByRasterizer(list), theirs = drawnByGles(list);
    EXPECT_GT(lastDrawCalls, 1u) << tiles << " tiles";
    rendertest::PictureDifference difference = rendertest::comparePictures(theirs, ours, 12);
    EXPECT_GE(difference.matchingShare, 0.99) << "largest difference " << difference.largest;
    // The last tile drawn (bottom right) is there.
    EXPECT_NE(theirs.pixelAt(kWidth - 3, kHeight - 2), Color4B(0, 0, 0, 255));
}

// Grey drawing shows the engine's grey copy of the texture on both paths.
TEST_F(GlesRendererTest, GreySpritesShowTheGreyCopy) {
    Image colours(4, 1);
    colours.setPixel(0, 0, Color4B(255, 0, 0, 255));
    colours.setPixel(1, 0, Color4B(0, 255, 0, 255));
    colours.setPixel(2, 0, Color4B(0, 0, 255, 255));
    colours.setPixel(3, 0, Color4B(250, 200, 20, 255));
    RefPtr<Texture2D> texture = Texture2D::createWithImage(colours);
    RefPtr<Scene> scene = Scene::create();
    scene->addChild(LayerColor::create(Color4B(90, 40, 120, 255)), -1);
    Sprite* sprite = Sprite::createWithTexture(texture.get());
    sprite->setScale(100.0f, 200.0f);
    sprite->setPosition(270, 480);
    sprite->setGray(true);
    scene->addChild(sprite);
    EXPECT_GE(drawBoth(scene.get(), "grey_sprite").matchingShare, 0.99);
    const Color4B middle = gles.readPixels().pixelAt(120, 480);
    EXPECT_EQ(middle.r, middle.g);
    EXPECT_EQ(middle.g, middle.b);
}

// A render texture drawn while the OpenGL ES backend is open goes through a framebuffer object;
// its picture is what our rasteriser makes of it: the whole playing field over an opaque colour,
// and its sprites and labels (drawn over) alone over a clear picture, where half-clear pixels
// must keep their straight colour.
TEST_F(GlesRendererTest, RenderTexturesAreDrawnInAFramebufferAsOurRasteriserDrawsThem) {
    ASSERT_EQ(&currentPictureDrawer(), static_cast<const PictureDrawer*>(gles.gles()));
    screentest::TypicalScreen screen;
    auto pictureOf = [&screen](const Color4B& clear) {
        RefPtr<RenderTexture> target = RenderTexture::create(kWidth, kHeight);
        // Over a clear picture: no background and no bursts (which add light).
        std::vector<Node*> hidden;
        if (clear.a == 0) {
            for (Node* child : screen.scene->getChildren())
                if (child->getLocalZOrder() == 0 || dynamic_cast<ParticleSystemQuad*>(child) != nullptr) hidden.push_back(child);
        }
        for (Node* child : hidden) child->setVisible(false);
        target->renderNode(screen.scene.get(), clear);
        for (Node* child : hidden) child->setVisible(true);
        return target->newImage();
    };
    for (const Color4B& clear : {Color4B(0, 0, 0, 0), Color4B(30, 90, 60, 255)}) {
        const Image drawnByGles = pictureOf(clear);
        setPictureDrawer(nullptr);
        const Image drawnByOurs = pictureOf(clear);
        setPictureDrawer(gles.gles());
        const std::string name = std::string("render_texture_") + (clear.a == 0 ? "clear" : "opaque");
        drawnByGles.saveToFile(screenshot("gles_" + name));
        drawnByOurs.saveToFile(screenshot("offscreen_" + name));
        rendertest::PictureDifference difference = rendertest::comparePictures(drawnByGles, drawnByOurs, 12, true);
        std::printf("%s: %.2f %% of pixels within 12, largest difference %d\n", name.c_str(), 100.0 * difference.matchingShare,
                    difference.largest);
        EXPECT_GE(difference.matchingShare, 0.99) << name << ": largest difference " << difference.largest;
    }
    // Closed, the backend leaves render textures to our rasteriser again.
    const PictureDrawer* glesDrawer = gles.gles();
    gles.close();
    EXPECT_NE(&currentPictureDrawer(), glesDrawer);
}

} // namespace
