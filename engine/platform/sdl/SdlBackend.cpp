/*
 * Opens one SDL window, turns its events into touches, wheel events, text, keys and lifecycle
 * calls, and shows the frames in it. open() sets up video, window and renderer in that order and
 * close() takes them down in reverse; State holds them and is replaced by each open(). drawFrame()
 * collects the draw list and sends it down one of two paths: SDL geometry calls with cached
 * SdlTexture copies, or our rasteriser's picture copied through one streaming texture. Both paths
 * end in the same present call, and a frame wanted for readPixels() is kept just before it.
 */
#include "engine/platform/sdl/SdlBackend.h"

#include "engine/app/Application.h"
#include "engine/core/Director.h"
#include "engine/base/Log.h"
#include "engine/render/SoftwareRasterizer.h"
#include "engine/render/TexelMapping.h"
#include "engine/render/Texture2D.h"
#include "engine/resource/Image.h"
#include "engine/core/MouseWheel.h"
#include "engine/core/TextInputRouter.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace engine {

namespace {

// A texture uploaded to one SDL renderer. The renderer frees its textures when it goes, so a
// handle only frees its texture while the renderer that made it is alive.
class SdlTexture : public BackendTexture {
public:
    SdlTexture(SDL_Texture* texture, std::weak_ptr<SDL_Renderer> owner, int width, int height)
        : texture_(texture), owner_(std::move(owner)), width_(width), height_(height) {}
    ~SdlTexture() override {
        // The owner counts as expired from the moment the last shared_ptr lets go, so a texture
        // that outlives the renderer does not destroy its SDL texture a second time.
        if (!owner_.expired()) SDL_DestroyTexture(texture_);
    }
    SDL_Texture* texture() const { return texture_; }
    // Comparing the owner, not just testing that it lives, rejects a texture made by another
    // renderer, which this one could not draw.
    bool belongsTo(const std::shared_ptr<SDL_Renderer>& renderer) const {
        return !owner_.expired() && owner_.lock() == renderer;
    }
    bool sizeIs(int width, int height) const { return width_ == width && height_ == height; }

private:
    SDL_Texture* texture_;
    std::weak_ptr<SDL_Renderer> owner_;
    int width_;
    int height_;
};

// The blend modes SDL renderers support, for the meaning our rasteriser draws too
// (BlendFunc::forStraightSources: our sources hold straight alpha).
SDL_BlendMode blendModeFor(const BlendFunc& requested) {
    const BlendFunc blend = requested.forStraightSources();
    if (blend == BlendFunc::ALPHA_NON_PREMULTIPLIED) return SDL_BLENDMODE_BLEND;
    if (blend == BlendFunc::ADDITIVE) return SDL_BLENDMODE_ADD;
    if (blend == BlendFunc::DISABLE) return SDL_BLENDMODE_NONE;
    // Both forms give source times destination: the first scales the source by the destination
    // colour and drops the destination, the second does it the other way round.
    if (blend == BlendFunc{blend::DST_COLOR, blend::ZERO} || blend == BlendFunc{blend::ZERO, blend::SRC_COLOR})
        return SDL_BLENDMODE_MOD;
    // Other pairs are translated factor by factor, and a factor missing from the list becomes ONE.
    // The result is only a request: the renderer may refuse it when it is set, and
    // drawWithRenderer() handles that.
    auto factor = [](uint32_t f) {
        switch (f) {
        case blend::ZERO: return SDL_BLENDFACTOR_ZERO;
        case blend::ONE: return SDL_BLENDFACTOR_ONE;
        case blend::SRC_COLOR: return SDL_BLENDFACTOR_SRC_COLOR;
        case blend::ONE_MINUS_SRC_COLOR: return SDL_BLENDFACTOR_ONE_MINUS_SRC_COLOR;
        case blend::SRC_ALPHA: return SDL_BLENDFACTOR_SRC_ALPHA;
        case blend::ONE_MINUS_SRC_ALPHA: return SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA;
        case blend::DST_ALPHA: return SDL_BLENDFACTOR_DST_ALPHA;
        case blend::ONE_MINUS_DST_ALPHA: return SDL_BLENDFACTOR_ONE_MINUS_DST_ALPHA;
        case blend::DST_COLOR: return SDL_BLENDFACTOR_DST_COLOR;
        case blend::ONE_MINUS_DST_COLOR: return SDL_BLENDFACTOR_ONE_MINUS_DST_COLOR;
        default: return SDL_BLENDFACTOR_ONE;
        }
    };
    // The requested factors apply to colour only. Alpha is always accumulated as source +
    // destination * (1 - source alpha), so a source alpha of 0.5 over 0.5 gives 0.75.
    return SDL_ComposeCustomBlendMode(factor(blend.src), factor(blend.dst), SDL_BLENDOPERATION_ADD,
                                      SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
}

constexpr int kMouseTouchId = 0;
// Finger ids from SDL are large; touches get small ids after the mouse's.
constexpr int kFirstFingerTouchId = 1;

} // namespace

// Everything tied to one opened window. open() starts with a fresh State, so flags, touch ids, the
// key handler and the read-back setting from before do not carry over.
struct SdlBackend::State {
    BackendConfig config;
    SDL_Window* window = nullptr;
    // The only lasting strong reference: textures hold weak ones, so resetting this destroys the
    // renderer at once.
    std::shared_ptr<SDL_Renderer> renderer;
    bool sdlStarted = false;
    bool quit = false;
    bool inBackground = false;
    bool mouseDown = false;
    bool warnedBlend = false;
    // Without a hardware renderer SDL's software renderer would draw the frames, and its geometry
    // drawing samples large stretched quads from the wrong rows (reading before the texture for
    // some sizes). Then our rasteriser draws each frame into `frame`, which reaches the window
    // through one streaming texture of the same size.
    bool ownRasterizer = false;
    Image frame;
    SDL_Texture* frameTexture = nullptr; // belongs to the renderer
    bool frameSwapsRedBlue = false;      // the texture is in the window's 32-bit format
    // Tests ask for every frame to be read back before it is shown (readPixels).
    bool readBack = false;
    Image lastFrame;
    // Kept between frames so that its memory can be reused.
    std::vector<RenderVertex> alignedVertices; // the frame's vertices as handed to SDL
    std::vector<SDL_FingerID> fingers;         // index + kFirstFingerTouchId is the touch id
    KeyHandler keyHandler;
    int lastWidth = 0, lastHeight = 0; // window size before the latest resize

    // Gives a finger its slot in `fingers` plus kFirstFingerTouchId, so the first finger down gets
    // 1 and the second 2. With add false an unknown finger gives -1, which pollEvents() takes as a
    // reason to drop the event.
    int touchIdFor(SDL_FingerID finger, bool add) {
        auto found = std::find(fingers.begin(), fingers.end(), finger);
        if (found != fingers.end()) return static_cast<int>(found - fingers.begin()) + kFirstFingerTouchId;
        if (!add) return -1;
        fingers.push_back(finger);
        return static_cast<int>(fingers.size()) - 1 + kFirstFingerTouchId;
    }
    // Slots are blanked, not erased, because a touch id is a position. With fingers A and B down
    // as 1 and 2, lifting A leaves B as 2, and a new finger C gets 3. Only blank slots at the end
    // are removed, so once all fingers are up the ids start at 1 again.
    void releaseFinger(SDL_FingerID finger) {
        auto found = std::find(fingers.begin(), fingers.end(), finger);
        if (found != fingers.end()) *found = 0; // keep the other ids stable
        while (!fingers.empty() && fingers.back() == 0) fingers.pop_back();
    }
};

SdlBackend::SdlBackend() : state_(std::make_unique<State>()) {}

// Looks at the environment only and does not start SDL. One variable with a value is enough; a
// variable set to an empty string counts as unset.
bool SdlBackend::hasDisplay() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0') return true;
    }
    return false;
}

SdlBackend::~SdlBackend() { close(); }

bool SdlBackend::open(const BackendConfig& config) {
    // Opening again must first release the old window and renderer, since the next line throws
    // away the State that holds them.
    close();
    state_ = std::make_unique<State>();
    state_->config = config;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        log("sdl: cannot start video: %s", SDL_GetError());
        return false;
    }
    state_->sdlStarted = true;
    // SDL reads this hint when a texture is created, so it has to be set before the first one is
    // made.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    // With both hints off SDL does not turn mouse input into finger events or finger input into
    // mouse events. Otherwise one press could arrive twice, under the mouse's touch id and under a
    // finger's.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");

    // The design size, shrunk to fit the usable screen when it is smaller.
    float width = config.width > 0 ? static_cast<float>(config.width) : config.designSize.width;
    float height = config.height > 0 ? static_cast<float>(config.height) : config.designSize.height;
    SDL_Rect usable;
    // The shrink applies only when the config gives neither side, so an explicit size is used as
    // it is.
    if (config.width <= 0 && config.height <= 0 && SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 &&
        usable.h > 0) {
        // The smaller ratio wins and 1 is the ceiling, so the window keeps its shape and is never
        // enlarged. A 1000 x 2000 design on a usable area of 1920 x 1080 gets min(1, 1.766,
        // 0.497), which opens a window of 497 x 994.
        float fit = std::min({1.0f, 0.92f * static_cast<float>(usable.w) / width, 0.92f * static_cast<float>(usable.h) / height});
        width *= fit;
        height *= fit;
    }
    state_->window = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                      std::max(1, static_cast<int>(std::lround(width))),
                                      std::max(1, static_cast<int>(std::lround(height))),
                                      SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (state_->window == nullptr) {
        log("sdl: cannot open a window: %s", SDL_GetError());
        close();
        return false;
    }
    Uint32 flags = SDL_RENDERER_ACCELERATED | (config.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    SDL_Renderer* renderer = SDL_CreateRenderer(state_->window, -1, flags);
    // A software renderer still opens the window when no accelerated one can be made; the check
    // below then switches to our rasteriser.
    if (renderer == nullptr) renderer = SDL_CreateRenderer(state_->window, -1, SDL_RENDERER_SOFTWARE);
    if (renderer == nullptr) {
        log("sdl: cannot make a renderer: %s", SDL_GetError());
        close();
        return false;
    }
    // The deleter is what destroys the renderer, and the shared_ptr is there so that each
    // SdlTexture can tell whether its renderer still exists.
    state_->renderer = std::shared_ptr<SDL_Renderer>(renderer, [](SDL_Renderer* r) { SDL_DestroyRenderer(r); });
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer, &info);
    // Looks at the renderer actually obtained, not at which of the two calls made it: either the
    // flag or the name marks it as software.
    state_->ownRasterizer = (info.flags & SDL_RENDERER_SOFTWARE) != 0 || SDL_strcmp(info.name, "software") == 0;
    if (state_->ownRasterizer)
        log("sdl: no hardware renderer; frames are drawn by our rasteriser and shown with one copy");
    else
        log("sdl: frames are drawn by SDL's %s renderer", info.name);
    // The window system reports the new window being hidden, shown and focused; those are not
    // the app leaving or coming back, and must not reach the lifecycle hooks before launch.
    SDL_PumpEvents();
    SDL_FlushEvent(SDL_WINDOWEVENT);
    Size size = windowSize();
    // The frame size is in window coordinates, the units in which mouse events arrive; the
    // drawable size set below is in pixels.
    Director::getInstance()->setFrameSize(size.width, size.height);
    // On a HiDPI screen the drawable area has more pixels than the window has coordinates.
    const Size pixels = drawablePixelSize();
    Director::getInstance()->setDrawableSize(pixels.width, pixels.height);
    // The starting point for fitToAspect(), which compares the first resize with this size.
    state_->lastWidth = static_cast<int>(size.width);
    state_->lastHeight = static_cast<int>(size.height);

    // The switch captures nothing, so it does not depend on this object's lifetime, but it does
    // call SDL. close() therefore takes it off before video shuts down.
    TextInputRouter::getInstance().setKeyboardSwitch([](bool active) {
        if (active) SDL_StartTextInput();
        else SDL_StopTextInput();
    });
    // SDL may begin with text input on, so it is turned off until the router asks for it.
    SDL_StopTextInput();
    return true;
}

// May be called repeatedly and on a half-opened backend: each step checks or clears what it
// releases. open() relies on this for its failure paths, and the destructor for an ordinary end.
void SdlBackend::close() {
    if (!state_) return;
    if (state_->sdlStarted) TextInputRouter::getInstance().setKeyboardSwitch(nullptr);
    state_->frameTexture = nullptr; // freed with its renderer
    // The renderer draws into the window, so it goes first. From here on every SdlTexture sees its
    // owner expired and leaves its SDL texture alone.
    state_->renderer.reset();
    if (state_->window != nullptr) SDL_DestroyWindow(state_->window);
    state_->window = nullptr;
    // SDL counts subsystem starts, so this call has to match exactly one successful start;
    // sdlStarted guards that.
    if (state_->sdlStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    state_->sdlStarted = false;
}

Size SdlBackend::windowSize() const {
    int w = 0, h = 0;
    if (state_->window != nullptr) SDL_GetWindowSize(state_->window, &w, &h);
    return Size(static_cast<float>(w), static_cast<float>(h));
}

// Asks the renderer, not the window, because on a HiDPI screen the two differ: a window of 400 x
// 300 may have 800 x 600 pixels to draw. Without a renderer the answer is 0 x 0.
Size SdlBackend::drawablePixelSize() const {
    int w = 0, h = 0;
    if (state_->renderer) SDL_GetRendererOutputSize(state_->renderer.get(), &w, &h);
    return Size(static_cast<float>(w), static_cast<float>(h));
}

bool SdlBackend::isInBackground() const { return state_->inBackground; }

const char* SdlBackend::rendererName() const {
    SDL_RendererInfo info;
    if (!state_->renderer || SDL_GetRendererInfo(state_->renderer.get(), &info) != 0) return "";
    return info.name;
}

// The handler lives in State, which open() replaces, so it has to be set after open() to take
// effect.
void SdlBackend::setKeyHandler(KeyHandler handler) { state_->keyHandler = std::move(handler); }

// Restores the design's shape after a resize by trusting the side that changed more and computing
// the other; a tie goes to the width. With a 480 x 800 design (aspect 0.6) and a previous size of
// 480 x 800, dragging to 600 x 820 changes the sides by 120 and 20, so the width stays and the
// height becomes 600 / 0.6 = 1000. Sizes that are not positive are left untouched.
void SdlBackend::fitToAspect(int previousWidth, int previousHeight, const Size& design, int* width, int* height) {
    if (design.width <= 0 || design.height <= 0 || *width <= 0 || *height <= 0) return;
    const float aspect = design.width / design.height;
    const int dw = std::abs(*width - previousWidth), dh = std::abs(*height - previousHeight);
    if (dw >= dh) *height = std::max(1, static_cast<int>(std::lround(static_cast<float>(*width) / aspect)));
    else *width = std::max(1, static_cast<int>(std::lround(static_cast<float>(*height) * aspect)));
}

// Empties SDL's queue and answers whether to keep running. A quit is only noted, so the events
// queued behind it are still delivered, and later calls go on returning false.
bool SdlBackend::pollEvents() {
    if (state_->window == nullptr) return false;
    Director* director = Director::getInstance();
    EventDispatcher* dispatcher = director->getEventDispatcher();
    auto toDesign = [director](float x, float y) { return director->convertWindowToDesign(Vec2(x, y)); };
    // Several window events can report one change, such as focus lost and then minimized.
    // Comparing with the current state lets only the first reach the application. The state is
    // kept even when there is no application to tell.
    auto toBackground = [this](bool background) {
        if (state_->inBackground == background) return;
        state_->inBackground = background;
        Application* app = Application::getInstance();
        if (app == nullptr) return;
        if (background) app->applicationDidEnterBackground();
        else app->applicationWillEnterForeground();
    };
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        switch (event.type) {
        case SDL_QUIT: state_->quit = true; break;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
            case SDL_WINDOWEVENT_CLOSE: state_->quit = true; break;
            case SDL_WINDOWEVENT_SIZE_CHANGED: {
                if (state_->config.keepDesignAspect) {
                    int w = event.window.data1, h = event.window.data2;
                    fitToAspect(state_->lastWidth, state_->lastHeight, state_->config.designSize, &w, &h);
                    // The window is resized only if the fit changed something; an unconditional
                    // call could keep producing size events.
                    if (w != event.window.data1 || h != event.window.data2) SDL_SetWindowSize(state_->window, w, h);
                }
                // Read back from the window instead of taken from the event, because the fit above
                // may just have asked for another size.
                Size size = windowSize();
                state_->lastWidth = static_cast<int>(size.width);
                state_->lastHeight = static_cast<int>(size.height);
                director->setFrameSize(size.width, size.height);
                const Size pixels = drawablePixelSize();
                director->setDrawableSize(pixels.width, pixels.height);
                break;
            }
            case SDL_WINDOWEVENT_FOCUS_LOST:
            case SDL_WINDOWEVENT_MINIMIZED:
            case SDL_WINDOWEVENT_HIDDEN: toBackground(true); break;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_SHOWN: toBackground(false); break;
            default: break;
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            // Mouse events that SDL made from touches are skipped, since the finger events already
            // carry them.
            if (event.button.button == SDL_BUTTON_LEFT && event.button.which != SDL_TOUCH_MOUSEID) {
                state_->mouseDown = true;
                dispatcher->dispatchTouchBegan(kMouseTouchId, toDesign(static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
            }
            break;
        case SDL_MOUSEMOTION:
            // Movement counts as a touch only between a press and its release, so hovering sends
            // nothing.
            if (state_->mouseDown && event.motion.which != SDL_TOUCH_MOUSEID)
                dispatcher->dispatchTouchMoved(kMouseTouchId, toDesign(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)));
            break;
        case SDL_MOUSEBUTTONUP:
            // A release is passed on only if its press was, so each touch that ends has begun.
            if (event.button.button == SDL_BUTTON_LEFT && state_->mouseDown && event.button.which != SDL_TOUCH_MOUSEID) {
                state_->mouseDown = false;
                dispatcher->dispatchTouchEnded(kMouseTouchId, toDesign(static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
            }
            break;
        case SDL_MOUSEWHEEL: {
            int x = 0, y = 0;
            // The pointer position is asked for separately and is in window coordinates, like that
            // of the button events.
            SDL_GetMouseState(&x, &y);
            // A flipped direction means SDL reports the opposite sign, so multiplying by -1 gives
            // both settings the same meaning.
            float sign = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            ui::MouseWheelEvent wheel{toDesign(static_cast<float>(x), static_cast<float>(y)),
                                      sign * event.wheel.preciseY, sign * event.wheel.preciseX};
            // The event data is a local variable and the listeners get its address, so it is valid
            // only during the dispatch.
            dispatcher->dispatchCustomEvent(ui::kMouseWheelEventName, &wheel);
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            Size size = windowSize();
            // SDL gives finger positions as fractions of the window, so they are scaled first: 0.5
            // across a window 480 wide is 240.
            Vec2 point = toDesign(event.tfinger.x * size.width, event.tfinger.y * size.height);
            // Only a finger going down may claim an id. Motion or lifting of a finger that was not
            // seen going down gives -1 and is dropped.
            int id = state_->touchIdFor(event.tfinger.fingerId, event.type == SDL_FINGERDOWN);
            if (id < 0) break;
            if (event.type == SDL_FINGERDOWN) dispatcher->dispatchTouchBegan(id, point);
            else if (event.type == SDL_FINGERMOTION) dispatcher->dispatchTouchMoved(id, point);
            else {
                dispatcher->dispatchTouchEnded(id, point);
                // The slot is freed after the dispatch, so the id stays taken while listeners
                // handle the end of the touch.
                state_->releaseFinger(event.tfinger.fingerId);
            }
            break;
        }
        case SDL_TEXTINPUT: TextInputRouter::getInstance().insertText(event.text.text); break;
        case SDL_KEYDOWN:
            // Backspace and both Enter keys go to the text router and never reach the key handler.
            // Other keys reach it only while no text is being entered, and only on the first
            // press, not on repeats.
            if (event.key.keysym.sym == SDLK_BACKSPACE) TextInputRouter::getInstance().deleteBackward();
            else if (event.key.keysym.sym == SDLK_RETURN || event.key.keysym.sym == SDLK_KP_ENTER)
                TextInputRouter::getInstance().insertText("\n");
            else if (!TextInputRouter::getInstance().isKeyboardActive() && event.key.repeat == 0 && state_->keyHandler)
                state_->keyHandler(static_cast<int>(event.key.keysym.sym));
            break;
        default: break;
        }
    }
    return !state_->quit;
}

// The draw list has to be collected before either path runs, as both read it from renderer_.
// Without a renderer, before open() or after close(), nothing happens.
void SdlBackend::drawFrame(Scene* runningScene) {
    SDL_Renderer* sdl = state_->renderer.get();
    if (sdl == nullptr) return;
    Size pixels = drawablePixelSize();
    const int width = static_cast<int>(pixels.width), height = static_cast<int>(pixels.height);
    collectFrame(runningScene, width, height, state_->config.designSize);
    if (state_->ownRasterizer) drawWithOwnRasterizer(width, height);
    else drawWithRenderer(width, height);
    // The copy is taken before presenting because SDL does not promise what the back buffer holds
    // afterwards. Our rasteriser's picture is already in memory, so it needs no read from the
    // renderer.
    if (state_->readBack) {
        if (state_->ownRasterizer) state_->lastFrame = state_->frame;
        else state_->lastFrame = readRendererPixels();
    }
    SDL_RenderPresent(sdl);
}

// Draws the list into `frame`, then copies that picture into the streaming texture and the texture
// over the whole window. `frame` and the texture must have the same size, so they are made
// together whenever the drawable size changes.
void SdlBackend::drawWithOwnRasterizer(int width, int height) {
    SDL_Renderer* sdl = state_->renderer.get();
    if (width <= 0 || height <= 0) return;
    // A missing texture also leads here, so a failed creation is tried again on the next frame.
    if (state_->frame.width() != width || state_->frame.height() != height || state_->frameTexture == nullptr) {
        if (state_->frameTexture != nullptr) SDL_DestroyTexture(state_->frameTexture);
        // In the window's own format when that is 32-bit RGB with red and blue swapped, the usual
        // case: the copy to the window is then a plain copy, and we swap while filling.
        const Uint32 windowFormat = SDL_GetWindowPixelFormat(state_->window);
        state_->frameSwapsRedBlue = windowFormat == SDL_PIXELFORMAT_ARGB8888 || windowFormat == SDL_PIXELFORMAT_RGB888;
        state_->frameTexture = SDL_CreateTexture(sdl, state_->frameSwapsRedBlue ? windowFormat : static_cast<Uint32>(SDL_PIXELFORMAT_RGBA32),
                                                 SDL_TEXTUREACCESS_STREAMING, width, height);
        state_->frame = Image(width, height);
        if (state_->frameTexture == nullptr) {
            log("sdl: cannot make the frame texture of %d x %d: %s", width, height, SDL_GetError());
            return;
        }
        // The picture is the finished frame, so it replaces what is in the window instead of
        // blending by its alpha.
        SDL_SetTextureBlendMode(state_->frameTexture, SDL_BLENDMODE_NONE);
    }
    SoftwareRasterizer rasterizer(state_->frame);
    rasterizer.clear(state_->config.clearColor);
    rasterizer.drawBatches(renderer_);
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(state_->frameTexture, nullptr, &pixels, &pitch) != 0) {
        log("sdl: cannot fill the frame texture: %s", SDL_GetError());
        return;
    }
    for (int y = 0; y < height; ++y) {
        const uint8_t* from = state_->frame.data() + static_cast<size_t>(y) * static_cast<size_t>(width) * 4;
        // The texture's rows may be longer than width * 4 bytes, so source and target offsets are
        // computed separately.
        uint8_t* to = static_cast<uint8_t*>(pixels) + static_cast<size_t>(y) * static_cast<size_t>(pitch);
        if (!state_->frameSwapsRedBlue) {
            std::memcpy(to, from, static_cast<size_t>(width) * 4);
            continue;
        }
        for (int x = 0; x < width; ++x) {
            uint32_t word;
            std::memcpy(&word, from + static_cast<size_t>(x) * 4, 4);
            // Alpha and green stay in place while the lowest byte and the third one trade places.
            // On a little-endian machine the bytes 11 22 33 FF read as 0xFF332211 and become
            // 0xFF112233.
            word = (word & 0xFF00FF00u) | ((word & 0xFFu) << 16) | ((word >> 16) & 0xFFu);
            std::memcpy(to + static_cast<size_t>(x) * 4, &word, 4);
        }
    }
    SDL_UnlockTexture(state_->frameTexture);
    SDL_RenderSetClipRect(sdl, nullptr);
    SDL_RenderCopy(sdl, state_->frameTexture, nullptr, nullptr);
}

void SdlBackend::drawWithRenderer(int width, int height) {
    SDL_Renderer* sdl = state_->renderer.get();
    const Color4B& clear = state_->config.clearColor;
    SDL_RenderSetClipRect(sdl, nullptr);
    SDL_SetRenderDrawColor(sdl, clear.r, clear.g, clear.b, clear.a);
    SDL_RenderClear(sdl);
    // The renderer filters every texture: quads drawn 1:1 get texture coordinates that land on
    // texel centres, so they show the texels our rasteriser's nearest sampling shows.
    std::vector<RenderVertex>& aligned = state_->alignedVertices;
    // Works on a copy and leaves renderer_ as it was. The batches' firstVertex values are used on
    // this copy below, so it has to keep the order and number of the vertices.
    alignOneToOneQuads(renderer_, aligned);
    const int* indices = renderer_.indices().data();
    // The cast hands our vertices to SDL without converting them, so RenderVertex must keep the
    // memory layout of SDL_Vertex: position, colour, texture coordinates.
    const auto* vertices = reinterpret_cast<const SDL_Vertex*>(aligned.data());
    const PixelRect full{0, 0, width, height};
    for (const RenderBatch& batch : renderer_.batches()) {
        SDL_Texture* texture = nullptr;
        if (batch.texture != nullptr) {
            const Texture2D* source = batch.texture;
            auto* handle = dynamic_cast<SdlTexture*>(source->getBackendTexture());
            const int tw = source->getPixelsWide(), th = source->getPixelsHigh();
            // An SDL texture cannot change its size, so a different size needs a new one, just as
            // a missing handle or another renderer's does.
            if (handle == nullptr || !handle->belongsTo(state_->renderer) || !handle->sizeIs(tw, th)) {
                SDL_Texture* made = SDL_CreateTexture(sdl, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, tw, th);
                if (made == nullptr) {
                    log("sdl: cannot make a texture of %d x %d: %s", tw, th, SDL_GetError());
                    // Only this batch is lost; the rest of the frame is still drawn.
                    continue;
                }
                source->setBackendTexture(std::make_unique<SdlTexture>(made, state_->renderer, tw, th));
                handle = static_cast<SdlTexture*>(source->getBackendTexture());
                // Marks the new texture as not filled yet, so the version check below uploads its
                // pixels.
                handle->uploadedVersion = 0;
            }
            // Pixels are sent again only after the version moved on; rows are tightly packed at tw
            // * 4 bytes.
            if (handle->uploadedVersion != source->getVersion()) {
                SDL_UpdateTexture(handle->texture(), nullptr, source->getImage().data(), tw * 4);
                handle->uploadedVersion = source->getVersion();
            }
            texture = handle->texture();
            // The blend mode belongs to the SDL texture, and batches may draw one texture with
            // different modes, so it is set for each batch. If the renderer refuses it, normal
            // blending is used and the log says so once per open().
            if (SDL_SetTextureBlendMode(texture, blendModeFor(batch.blend)) != 0) {
                if (!state_->warnedBlend) log("sdl: blend %u/%u not supported here; drawing it as normal", batch.blend.src, batch.blend.dst);
                state_->warnedBlend = true;
                SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
            }
        } else if (SDL_SetRenderDrawBlendMode(sdl, blendModeFor(batch.blend)) != 0) {
            SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_BLEND);
        }
        if (batch.clip == full) {
            SDL_RenderSetClipRect(sdl, nullptr);
        } else {
            SDL_Rect clip{batch.clip.x, batch.clip.y, batch.clip.width, batch.clip.height};
            // An empty clip lets nothing through, so the batch is skipped before any drawing.
            if (clip.w <= 0 || clip.h <= 0) continue;
            SDL_RenderSetClipRect(sdl, &clip);
        }
        // Indices count from the batch's own first vertex, because SDL is given the vertex array
        // starting there.
        SDL_RenderGeometry(sdl, texture, vertices + batch.firstVertex, static_cast<int>(batch.vertexCount),
                           indices + batch.firstIndex, static_cast<int>(batch.indexCount));
    }
}

// Like the key handler, this is stored in State and has to be set after open(). Turning it off
// also frees the kept picture.
void SdlBackend::setReadBack(bool readBack) {
    state_->readBack = readBack;
    if (!readBack) state_->lastFrame = Image();
}

bool SdlBackend::drawsWithOwnRasterizer() const { return state_->ownRasterizer; }

// Reads what the renderer holds at this moment, in pixels and as RGBA. Without a renderer, with a
// drawable area of no size or on a failed read, the picture is empty.
Image SdlBackend::readRendererPixels() const {
    SDL_Renderer* sdl = state_->renderer.get();
    if (sdl == nullptr) return Image();
    Size size = drawablePixelSize();
    Image picture(static_cast<int>(size.width), static_cast<int>(size.height));
    if (picture.empty()) return picture;
    if (SDL_RenderReadPixels(sdl, nullptr, SDL_PIXELFORMAT_RGBA32, picture.data(), picture.width() * 4) != 0) {
        log("sdl: cannot read the frame back: %s", SDL_GetError());
        return Image();
    }
    return picture;
}

std::vector<uint8_t> SdlBackend::readPixels(int* width, int* height) const {
    // With read-back on this is the last frame drawn, kept before it was shown; otherwise the
    // renderer is read now. On failure the caller gets an empty vector. Both pointers are written
    // in every case and must not be null.
    Image picture = state_->readBack ? state_->lastFrame : readRendererPixels();
    *width = picture.width();
    *height = picture.height();
    return picture.empty() ? std::vector<uint8_t>() : picture.pixels();
}

} // namespace engine
