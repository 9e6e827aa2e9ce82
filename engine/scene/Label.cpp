#include "engine/scene/Label.h"

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/render/Renderer.h"
#include "engine/render/TrueTypeFont.h"
#include "engine/scene/CreateNode.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

namespace {

using Line = std::vector<uint32_t>;

// Kerning is added between neighbours only, so the first glyph contributes just its advance.
// render walks its pen by the same sums, which keeps centred and right-aligned lines true to this
// width.
int lineWidth(TrueTypeFont& font, const Line& line) {
    int width = 0;
    for (size_t i = 0; i < line.size(); ++i) {
        if (i > 0) width += font.kerning(line[i - 1], line[i]);
        width += font.glyph(line[i]).advance;
    }
    return width;
}

void trimTrailingSpaces(Line& line) {
    while (!line.empty() && line.back() == ' ') line.pop_back();
}

// Splits the text into lines at new lines and, with a positive width, wraps each paragraph at
// spaces; a word wider than the line breaks between characters.
std::vector<Line> layoutLines(TrueTypeFont& font, const std::vector<uint32_t>& text, int maxWidth) {
    // Greedy wrapping: characters are added until the next one would pass maxWidth, then the line
    // is cut after its last space. With glyphs 10 wide, no kerning and maxWidth 45, "ab cd"
    // reaches 40 at c; d would make 50, so "ab" is stored, c moves down and d joins it as "cd".
    std::vector<Line> lines;
    Line current;
    int currentWidth = 0;
    size_t lastSpace = 0; // index just after the last space of the current line, 0 when none
    auto newLine = [&] {
        lines.push_back(std::move(current));
        current.clear();
        currentWidth = 0;
        lastSpace = 0;
    };
    for (uint32_t cp : text) {
        if (cp == '\r') continue;
        if (cp == '\n') {
            newLine();
            continue;
        }
        int advance = font.glyph(cp).advance + (current.empty() ? 0 : font.kerning(current.back(), cp));
        // The test for an empty line guarantees progress: a glyph wider than maxWidth still gets a
        // line to itself instead of breaking forever.
        if (maxWidth > 0 && !current.empty() && currentWidth + advance > maxWidth) {
            // A space that does not fit becomes the break itself and is dropped.
            if (cp == ' ') {
                trimTrailingSpaces(current);
                newLine();
                continue;
            }
            // When lastSpace equals the line's size, the line ends in a space and cp starts a new
            // word, so nothing has to move down and the other branch applies.
            if (lastSpace > 0 && lastSpace < current.size()) {
                Line rest(current.begin() + static_cast<long>(lastSpace), current.end());
                current.resize(lastSpace);
                trimTrailingSpaces(current);
                newLine();
                current = std::move(rest);
                // newLine has reset the running width, so the moved part is measured again.
                // lastSpace can stay 0 because that part began after the last space.
                currentWidth = lineWidth(font, current);
                advance = font.glyph(cp).advance + (current.empty() ? 0 : font.kerning(current.back(), cp));
            } else {
                trimTrailingSpaces(current);
                newLine();
                // The character now opens a line, so the kerning counted with its former neighbour
                // no longer applies.
                advance = font.glyph(cp).advance;
            }
        }
        if (cp == ' ' && current.empty() && !lines.empty() && maxWidth > 0) continue; // no leading space on a wrapped line
        current.push_back(cp);
        currentWidth += advance;
        if (cp == ' ') lastSpace = current.size();
    }
    // The last line is stored even when empty, so "a\n" gives two lines.
    lines.push_back(std::move(current));
    return lines;
}

// Coverage grown by the radius in every direction (a round pen), for outlines.
} // namespace

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                            const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
    return createNodeWith<Label>([&](Label& label) {
        return label.initWithTTF(text, fontFile, fontSize, dimensions, hAlignment, vAlignment);
    });
}

Label* Label::createWithTTF(const TTFConfig& config, const std::string& text, TextHAlignment hAlignment,
                            int maxLineWidth) {
    return createNodeWith<Label>([&](Label& label) {
        if (!label.init() || !label.setTTFConfig(config)) return false;
        label.hAlignment_ = hAlignment;
        label.dimensions_ = Size(static_cast<float>(std::max(0, maxLineWidth)), 0.0f);
        // setTTFConfig has already rendered with empty text, before the width was known. An empty
        // string still renders again here, because setString returns early with a font only if a
        // texture exists, so the box gets its width.
        label.setString(text);
        return true;
    });
}

Label* Label::create() { return createAutoreleased<Label>(); }

Label::Label() { setAnchorPoint(Vec2::ANCHOR_MIDDLE); }

bool Label::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    return true;
}

bool Label::initWithTTF(const std::string& text, const std::string& fontFile, float fontSize, const Size& dimensions,
                        TextHAlignment hAlignment, TextVAlignment vAlignment) {
    if (!init()) return false;
    dimensions_ = dimensions;
    hAlignment_ = hAlignment;
    vAlignment_ = vAlignment;
    // Text, box and alignment are stored before the font is set, so the single render inside
    // setTTFConfig already uses them.
    text_ = text;
    if (!setTTFConfig(TTFConfig(fontFile, fontSize))) return false;
    return true;
}

bool Label::setTTFConfig(const TTFConfig& config) {
    // Fonts are loaded at whole pixel sizes: 12.5 becomes 13. config_ keeps the size as requested.
    int pixelSize = static_cast<int>(std::lround(config.fontSize));
    std::shared_ptr<TrueTypeFont> font = TrueTypeFont::load(config.fontFilePath, pixelSize);
    if (!font) {
        log("label: cannot use font '%s' at size %g", config.fontFilePath.c_str(), static_cast<double>(config.fontSize));
        return false;
    }
    // Nothing is stored before the font has loaded, which is what leaves the label unchanged on
    // failure.
    config_ = config;
    font_ = std::move(font);
    // A config with outline size 0 keeps the outline width set earlier.
    if (config.outlineSize > 0) outlineSize_ = config.outlineSize;
    render();
    return true;
}

void Label::setString(const std::string& text) {
    // The same text is skipped if its picture exists or if no font could draw it; with a font but
    // no picture, rendering is tried again.
    if (text == text_ && (texture_ || !font_)) return;
    text_ = text;
    render();
}

void Label::setDimensions(float width, float height) {
    // Negative sizes become 0, which render takes as "fit the text" on that axis.
    dimensions_ = Size(std::max(0.0f, width), std::max(0.0f, height));
    render();
}

void Label::setAlignment(TextHAlignment hAlignment) { setAlignment(hAlignment, vAlignment_); }

void Label::setAlignment(TextHAlignment hAlignment, TextVAlignment vAlignment) {
    if (hAlignment == hAlignment_ && vAlignment == vAlignment_) return;
    hAlignment_ = hAlignment;
    vAlignment_ = vAlignment;
    render();
}

void Label::setTextColor(const Color4B& color) {
    // The text colour is baked into the picture, so a change costs a full render, unlike the
    // node's own colour, which draw applies.
    if (color == textColor_) return;
    textColor_ = color;
    render();
}

void Label::enableOutline(const Color4B& color, int outlineSize) {
    outlineColor_ = color;
    // A negative size, the default, changes only the colour and keeps the width; larger sizes are
    // capped at 64.
    if (outlineSize >= 0) outlineSize_ = std::min(outlineSize, 64);
    render();
}

void Label::disableEffect() {
    outlineSize_ = 0;
    render();
}

float Label::getLineHeight() const { return font_ ? static_cast<float>(font_->lineHeight()) : 0.0f; }

void Label::render() {
    renderedDensity_ = Director::getInstance()->getPixelDensity();
    if (!font_) {
        texture_ = nullptr;
        lineCount_ = 0;
        setContentSize(dimensions_);
        return;
    }
    // The lines, their widths and the box are laid out in points with the font at its own size,
    // so the box is the same at every density; the picture is drawn `density` pixels per point
    // with the font at the size that many pixels make, which keeps text sharp on a window
    // scaled up. Glyphs sit where the point layout puts them, scaled.
    TrueTypeFont& font = *font_;
    const float density = renderedDensity_;
    const std::shared_ptr<TrueTypeFont> pixelSized = pixelFont();
    TrueTypeFont& pixels = *pixelSized;
    const int outline = outlineSize_;
    const int innerWidth = dimensions_.width > 0 ? std::max(1, static_cast<int>(dimensions_.width) - 2 * outline) : 0;
    std::vector<Line> lines = text_.empty() ? std::vector<Line>() : layoutLines(font, decodeUtf8(text_), innerWidth);
    lineCount_ = static_cast<int>(lines.size());

    std::vector<int> widths;
    int blockWidth = 0;
    for (const Line& line : lines) {
        widths.push_back(lineWidth(font, line));
        blockWidth = std::max(blockWidth, widths.back());
    }
    const int blockHeight = lineCount_ * font.lineHeight();
    const float boxWidth = dimensions_.width > 0 ? dimensions_.width : (lines.empty() ? 0.0f : static_cast<float>(blockWidth + 2 * outline));
    const float boxHeight = dimensions_.height > 0 ? dimensions_.height : (lines.empty() ? 0.0f : static_cast<float>(blockHeight + 2 * outline));
    setContentSize(Size(boxWidth, boxHeight));
    const int width = static_cast<int>(std::ceil(boxWidth * density));
    const int height = static_cast<int>(std::ceil(boxHeight * density));
    if (lines.empty() || width <= 0 || height <= 0 || width > Image::kMaxSide || height > Image::kMaxSide) {
        texture_ = nullptr;
        return;
    }
    // Points to pixels of the picture.
    auto px = [density](int points) { return static_cast<int>(std::lround(static_cast<float>(points) * density)); };
    const int outlinePixels = px(outline);

    std::vector<uint8_t>& fill = fillScratch_;
    fill.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    // The outline ring is the fill grown by the outline width. Growing distributes over the
    // glyphs (the grown union is the union of the grown glyphs), so it is built from each glyph's
    // grown coverage, kept by the font; only a glyph reaching outside the picture needs the
    // whole picture grown, because growing looks only inside the picture.
    std::vector<uint8_t>& ring = ringScratch_;
    ring.assign(outline > 0 ? fill.size() : 0, 0);
    bool growWhole = false;
    auto maxInto = [width, height](std::vector<uint8_t>& target, const uint8_t* source, int sourceWidth,
                                   int sourceHeight, int left, int topRow) {
        for (int sy = 0; sy < sourceHeight; ++sy) {
            const int y = topRow + sy;
            if (y < 0 || y >= height) continue;
            const uint8_t* from = source + static_cast<size_t>(sy) * static_cast<size_t>(sourceWidth);
            uint8_t* to = target.data() + static_cast<size_t>(y) * static_cast<size_t>(width);
            for (int sx = 0; sx < sourceWidth; ++sx) {
                const int x = left + sx;
                if (x < 0 || x >= width) continue;
                to[x] = std::max(to[x], from[sx]);
            }
        }
    };
    int top = outlinePixels;
    if (vAlignment_ == TextVAlignment::CENTER) top = (height - px(blockHeight)) / 2;
    else if (vAlignment_ == TextVAlignment::BOTTOM) top = height - px(blockHeight) - outlinePixels;
    for (size_t i = 0; i < lines.size(); ++i) {
        int start = outlinePixels;
        if (hAlignment_ == TextHAlignment::CENTER) start = (width - px(widths[i])) / 2;
        else if (hAlignment_ == TextHAlignment::RIGHT) start = width - px(widths[i]) - outlinePixels;
        const int baseline = top + px(static_cast<int>(i) * font.lineHeight() + font.ascender());
        int pen = 0; // points along the line
        for (size_t k = 0; k < lines[i].size(); ++k) {
            const uint32_t cp = lines[i][k];
            if (k > 0) pen += font.kerning(lines[i][k - 1], cp);
            const TrueTypeFont::Glyph& g = pixels.glyph(cp);
            const int left = start + px(pen) + g.left;
            const int glyphTop = baseline - g.top;
            maxInto(fill, g.coverage.data(), g.width, g.height, left, glyphTop);
            if (outline > 0 && !growWhole && g.width > 0 && g.height > 0) {
                if (left < 0 || glyphTop < 0 || left + g.width > width || glyphTop + g.height > height) {
                    growWhole = true;
                } else {
                    const std::vector<uint8_t>& grown = pixels.outlineCoverage(cp, outlinePixels);
                    maxInto(ring, grown.data(), g.width + 2 * outlinePixels, g.height + 2 * outlinePixels,
                            left - outlinePixels, glyphTop - outlinePixels);
                }
            }
            pen += font.glyph(cp).advance;
        }
    }
    if (outline > 0 && growWhole) ring = dilateCoverage(fill, width, height, outlinePixels);

    Image image = std::move(spareImage_);
    spareImage_ = Image();
    // The space around the letters: clear, in the colour of the text's edge (the outline when
    // there is one), so that filtering a scaled label shows no dark rim.
    const Color4B& edge = outline > 0 ? outlineColor_ : textColor_;
    const Color4B clearEdge(edge.r, edge.g, edge.b, 0);
    if (image.width() != width || image.height() != height) {
        image = Image(width, height, clearEdge);
    } else {
        const uint8_t pattern[4] = {clearEdge.r, clearEdge.g, clearEdge.b, 0};
        uint8_t* pixel = image.data();
        for (size_t i = 0, n = image.pixels().size() / 4; i < n; ++i, pixel += 4) std::memcpy(pixel, pattern, 4);
    }
    uint8_t* out = image.data();
    // Fill over outline, both with straight alpha.
    // std::lround for the values met here (0 to 255): the fraction is exact in float, so this
    // rounds half away from zero as lround does, without the library call.
    auto round = [](float x) {
        const int whole = static_cast<int>(x);
        return static_cast<uint8_t>(whole + (x - static_cast<float>(whole) >= 0.5f ? 1 : 0));
    };
    auto compose = [this, round](uint8_t fillCoverage, uint8_t ringCoverage, uint8_t* pixel) {
        float fa = fillCoverage / 255.0f * (textColor_.a / 255.0f);
        float oa = ringCoverage / 255.0f * (outlineColor_.a / 255.0f);
        float a = fa + oa * (1.0f - fa);
        if (a <= 0.0f) return;
        float wf = fa / a, wo = oa * (1.0f - fa) / a;
        pixel[0] = round(textColor_.r * wf + outlineColor_.r * wo);
        pixel[1] = round(textColor_.g * wf + outlineColor_.g * wo);
        pixel[2] = round(textColor_.b * wf + outlineColor_.b * wo);
        pixel[3] = round(a * 255.0f);
    };
    // Most pixels are wholly inside a glyph or wholly in the outline: those two kinds are worked
    // out once per ring value and copied, the glyphs' soft edges one by one.
    uint8_t solid[2][256][4] = {};
    bool solidKnown[2][256] = {};
    for (size_t i = 0; i < fill.size(); ++i, out += 4) {
        const uint8_t f = fill[i];
        const uint8_t r = outline > 0 ? ring[i] : 0;
        if (f == 0 && r == 0) continue;
        if (f == 0 || f == 255) {
            const int kind = f == 0 ? 0 : 1;
            if (!solidKnown[kind][r]) {
                compose(f, r, solid[kind][r]);
                solidKnown[kind][r] = true;
            }
            std::memcpy(out, solid[kind][r], 4);
            continue;
        }
        compose(f, r, out);
    }
    if (texture_ && texture_->getPixelsWide() == width && texture_->getPixelsHigh() == height && texture_->getReferenceCount() == 1) {
        spareImage_ = texture_->exchangeImage(std::move(image), ClearPixels::AlreadyEdgeColoured);
    } else {
        texture_ = Texture2D::createWithImage(std::move(image), ClearPixels::AlreadyEdgeColoured);
    }
    quad_[0] = RenderVertex(Vec2(0, 0), Color4B(), Vec2(0, 1));
    quad_[1] = RenderVertex(Vec2(boxWidth, 0), Color4B(), Vec2(1, 1));
    quad_[2] = RenderVertex(Vec2(boxWidth, boxHeight), Color4B(), Vec2(1, 0));
    quad_[3] = RenderVertex(Vec2(0, boxHeight), Color4B(), Vec2(0, 0));
}

std::shared_ptr<TrueTypeFont> Label::pixelFont() {
    const int pixelSize = static_cast<int>(std::lround(config_.fontSize * renderedDensity_));
    if (renderedDensity_ == 1.0f || pixelSize == font_->pixelSize()) return font_;
    if (pixelFont_ && pixelFont_->pixelSize() == pixelSize) return pixelFont_;
    pixelFont_ = TrueTypeFont::load(config_.fontFilePath, pixelSize);
    // The file loaded at the point size, so this only fails on memory: draw at one pixel a point.
    if (!pixelFont_) return font_;
    return pixelFont_;
}

void Label::draw(Renderer* renderer, const AffineTransform& nodeToWorld) {
    // The window's density changed (moved to another screen, resized, scaled): render anew.
    if (font_ && renderedDensity_ != Director::getInstance()->getPixelDensity()) render();
    if (!texture_ || renderer == nullptr) return;
    Color4B color(getDisplayedColor(), getDisplayedOpacity());
    quad_[0].color = quad_[1].color = quad_[2].color = quad_[3].color = color;
    renderer->drawQuad(texture_.get(), blend_, quad_, nodeToWorld);
}

} // namespace engine
