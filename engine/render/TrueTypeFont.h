#pragma once
// A TrueType font file at one pixel size, rendering glyphs with FreeType on demand and keeping
// them. Labels lay text out with it and draw the glyphs into their own picture.
//
// Fonts are shared: load() hands out the same object for the same file and size. A code point
// the font lacks is drawn from the first fallback font that has it (the CJK font for the
// Chinese messages), at the same pixel size. Main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class TrueTypeFont {
public:
    struct Glyph {
        int width = 0; // bitmap size in pixels
        int height = 0;
        int left = 0;                  // bitmap's left edge from the pen position
        int top = 0;                   // bitmap's top edge above the baseline
        int advance = 0;               // pen movement in pixels
        std::vector<uint8_t> coverage; // width * height, rows from the top
    };

    // The font of the file (a name on the search paths or a full path) at the pixel size, or
    // null with a log line when the file is missing or not a font.
    static std::shared_ptr<TrueTypeFont> load(const std::string& filename, int pixelSize);
    // Forgets the shared fonts (tests).
    static void purgeCache();

    // The fonts asked, in order, for code points a font has no glyph for: names on the search
    // paths; one that is missing or not a font is skipped. By default "fonts/fallback.ttc",
    // which the asset generator copies from the CJK font package. Applies to glyphs not
    // rendered yet.
    static void setFallbackFonts(std::vector<std::string> filenames);
    static const std::vector<std::string>& getFallbackFonts();

    // Whether the font itself has a glyph for the code point.
    bool hasGlyph(uint32_t codepoint) const;

    ~TrueTypeFont();
    TrueTypeFont(const TrueTypeFont&) = delete;
    TrueTypeFont& operator=(const TrueTypeFont&) = delete;

    // The glyph of the code point (the font's missing-glyph picture when it has none).
    const Glyph& glyph(uint32_t codepoint);
    // The glyph's coverage grown by `radius` pixels every way (the shape of an outline of that
    // width around it, as dilateCoverage makes it): (width + 2 radius) x (height + 2 radius),
    // rows from the top, the glyph's own pixels starting at (radius, radius). Kept with the
    // font, so an outlined label that changes its text grows each glyph once, not every time.
    const std::vector<uint8_t>& outlineCoverage(uint32_t codepoint, int radius);

    // Extra pen movement between the two code points.
    int kerning(uint32_t left, uint32_t right);

    int pixelSize() const { return pixelSize_; }
    int ascender() const { return ascender_; }   // above the baseline, pixels
    int descender() const { return descender_; } // below the baseline, positive pixels
    int lineHeight() const { return lineHeight_; }

private:
    struct FaceHandle;
    TrueTypeFont() = default;

    std::shared_ptr<std::vector<uint8_t>> fileData_;
    std::unique_ptr<FaceHandle> face_;
    int pixelSize_ = 0;
    int ascender_ = 0;
    int descender_ = 0;
    int lineHeight_ = 0;
    bool hasKerning_ = false;
    std::unordered_map<uint32_t, Glyph> glyphs_;
    // Grown coverages by (code point, radius).
    std::unordered_map<uint64_t, std::vector<uint8_t>> outlines_;
    // The fallback fonts at this size, loaded at the first missing glyph.
    std::vector<std::shared_ptr<TrueTypeFont>> fallbacks_;
    bool fallbacksLoaded_ = false;
};

// A coverage mask grown by `radius` pixels: each pixel takes the greatest coverage within the
// radius (a disc, a little rounded out), looking only inside the mask.
std::vector<uint8_t> dilateCoverage(const std::vector<uint8_t>& mask, int width, int height, int radius);

// Decodes UTF-8 into code points; malformed bytes become U+FFFD, one per bad byte.
std::vector<uint32_t> decodeUtf8(const std::string& text);

} // namespace engine
