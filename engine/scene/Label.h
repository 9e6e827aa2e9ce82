#pragma once
// A text label drawn from a TrueType font file: one or more lines, wrapped inside given
// dimensions or fitting the text, aligned horizontally and vertically, in a text colour with an
// optional outline. The text is rendered into a picture of the label's own whenever it changes;
// the node's displayed colour and opacity then tint it like a sprite.
//
// Box: with dimensions the content size is the dimensions (a height of 0 fits the lines), and
// lines wrap at spaces (a word longer than the width breaks between characters). Without, the
// box fits the text, with the outline width on every side. The anchor is the centre.
//
// Density: the box is in points, the picture has the Director's pixel density (pixels per
// point) on each side, so a label on a window scaled up draws its glyphs at the window's pixels
// instead of stretching a picture of one pixel per point. A label drawn after the density
// changed renders itself again.
//
// Creation fails cleanly (null and a log line) when the font file is missing or unusable.
// Main thread only.

#include "engine/base/RefPtr.h"
#include "engine/render/BlendFunc.h"
#include "engine/render/RenderVertex.h"
#include "engine/render/Texture2D.h"
#include "engine/core/Node.h"

#include <memory>
#include <string>

namespace engine {

class TrueTypeFont;

enum class TextHAlignment { LEFT,
                            CENTER,
                            RIGHT };
enum class TextVAlignment { TOP,
                            CENTER,
                            BOTTOM };

// Which glyphs a font should prepare; all of them are rendered on demand here, so it is kept
// for the callers that name it.
enum class GlyphCollection { DYNAMIC,
                             NEHE,
                             ASCII,
                             CUSTOM };

struct TTFConfig {
    std::string fontFilePath;
    float fontSize = 12.0f;
    GlyphCollection glyphs = GlyphCollection::DYNAMIC;
    const char* customGlyphs = nullptr;
    bool distanceFieldEnabled = false; // not supported: ignored
    int outlineSize = 0;

    TTFConfig() = default;
    TTFConfig(std::string path, float size = 12.0f, GlyphCollection collection = GlyphCollection::DYNAMIC,
              const char* custom = nullptr, bool distanceField = false, int outline = 0)
        : fontFilePath(std::move(path)), fontSize(size), glyphs(collection), customGlyphs(custom),
          distanceFieldEnabled(distanceField), outlineSize(outline) {}
};

class Label : public Node {
public:
    static Label* createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                                const Size& dimensions = Size::ZERO,
                                TextHAlignment hAlignment = TextHAlignment::LEFT,
                                TextVAlignment vAlignment = TextVAlignment::TOP);
    static Label* createWithTTF(const TTFConfig& config, const std::string& text,
                                TextHAlignment hAlignment = TextHAlignment::LEFT, int maxLineWidth = 0);
    // A label with no font yet (draws nothing until setTTFConfig succeeds).
    static Label* create();

    Label();
    bool init() override;
    bool initWithTTF(const std::string& text, const std::string& fontFile, float fontSize, const Size& dimensions,
                     TextHAlignment hAlignment, TextVAlignment vAlignment);

    // Switches font file, size and outline; false (label unchanged) when the font cannot be used.
    virtual bool setTTFConfig(const TTFConfig& config);
    const TTFConfig& getTTFConfig() const { return config_; }

    virtual void setString(const std::string& text);
    const std::string& getString() const { return text_; }

    void setDimensions(float width, float height);
    Size getDimensions() const { return dimensions_; }
    void setWidth(float width) { setDimensions(width, dimensions_.height); }
    void setMaxLineWidth(float width) { setDimensions(width, dimensions_.height); }

    void setAlignment(TextHAlignment hAlignment);
    void setAlignment(TextHAlignment hAlignment, TextVAlignment vAlignment);
    void setHorizontalAlignment(TextHAlignment hAlignment) { setAlignment(hAlignment, vAlignment_); }
    void setVerticalAlignment(TextVAlignment vAlignment) { setAlignment(hAlignment_, vAlignment); }
    TextHAlignment getHorizontalAlignment() const { return hAlignment_; }
    TextVAlignment getVerticalAlignment() const { return vAlignment_; }

    // The colour the glyphs are filled with (alpha included); white by default.
    void setTextColor(const Color4B& color);
    const Color4B& getTextColor() const { return textColor_; }
    // An outline of the width in points around every glyph; 0 removes it.
    void enableOutline(const Color4B& color, int outlineSize = -1);
    void disableEffect();
    const Color4B& getOutlineColor() const { return outlineColor_; }
    int getOutlineSize() const { return outlineSize_; }

    float getFontSize() const { return config_.fontSize; }
    // Number of lines after wrapping; the height of one line in points.
    int getStringNumLines() const { return lineCount_; }
    float getLineHeight() const;

    void setBlendFunc(const BlendFunc& blend) { blend_ = blend; }
    const BlendFunc& getBlendFunc() const { return blend_; }

    // The picture of the current text (null before a font is set or for an empty box): the box
    // times the density it was rendered at, in pixels.
    Texture2D* getTexture() const { return texture_.get(); }
    float getRenderedDensity() const { return renderedDensity_; }

    void draw(Renderer* renderer, const AffineTransform& nodeToWorld) override;

private:
    void render();
    // The font at the size of the rendered density (the label's own font at density 1).
    std::shared_ptr<TrueTypeFont> pixelFont();

    TTFConfig config_;
    std::shared_ptr<TrueTypeFont> font_;
    std::shared_ptr<TrueTypeFont> pixelFont_; // kept while the density is not 1
    float renderedDensity_ = 1.0f;
    std::string text_;
    Size dimensions_;
    TextHAlignment hAlignment_ = TextHAlignment::LEFT;
    TextVAlignment vAlignment_ = TextVAlignment::TOP;
    Color4B textColor_ = Color4B(255, 255, 255, 255);
    Color4B outlineColor_ = Color4B(0, 0, 0, 255);
    int outlineSize_ = 0;
    int lineCount_ = 0;
    BlendFunc blend_ = BlendFunc::ALPHA_NON_PREMULTIPLIED;
    RefPtr<Texture2D> texture_;
    RenderVertex quad_[4];
    // Buffers kept from the last render, so that a label whose text changes every frame (a
    // counting score) does not allocate and clear fresh memory each time.
    std::vector<uint8_t> fillScratch_;
    std::vector<uint8_t> ringScratch_;
    Image spareImage_;
};

} // namespace engine
