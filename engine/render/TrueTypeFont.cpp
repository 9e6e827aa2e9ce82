/*
 * Loads font files through FreeType, renders glyphs on first request and keeps them with their
 * font. load() looks in two process-wide caches of weak pointers, one for fonts by path and size
 * and one for file bytes by path, so the holders' shared pointers decide how long either lives.
 * glyph() is the centre: outlineCoverage() pads its bitmap for dilateCoverage(), and a code point
 * the face lacks goes to fallback fonts made by the same load(). The caches, fallback names and
 * recursion flag are statics used without locks.
 */
#include "engine/render/TrueTypeFont.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/base/FileUtils.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstring>
#include <map>

namespace engine {

namespace {

// One FreeType library for the process, made on first use.
FT_Library library() {
    // The initialiser runs once and its result stays, null included: after a failed start FreeType
    // is not tried again.
    static FT_Library instance = [] {
        FT_Library lib = nullptr;
        if (FT_Init_FreeType(&lib) != 0) {
            log("font: FreeType failed to start");
            return static_cast<FT_Library>(nullptr);
        }
        return lib;
    }();
    return instance;
}

std::map<std::pair<std::string, int>, std::weak_ptr<TrueTypeFont>>& fontCache() {
    static std::map<std::pair<std::string, int>, std::weak_ptr<TrueTypeFont>> cache;
    return cache;
}

// Fonts of one file at different sizes share its bytes: while size 20 is held, loading size 32
// does not read the file again.
std::map<std::string, std::weak_ptr<std::vector<uint8_t>>>& fileCache() {
    static std::map<std::string, std::weak_ptr<std::vector<uint8_t>>> cache;
    return cache;
}

constexpr int kMaxPixelSize = 512;

std::vector<std::string>& fallbackNames() {
    static std::vector<std::string> names = {"fonts/fallback.ttc"};
    return names;
}

} // namespace

struct TrueTypeFont::FaceHandle {
    FT_Face face = nullptr;
    ~FaceHandle() {
        if (face != nullptr) FT_Done_Face(face);
    }
};

std::shared_ptr<TrueTypeFont> TrueTypeFont::load(const std::string& filename, int pixelSize) {
    if (pixelSize <= 0 || pixelSize > kMaxPixelSize) {
        log("font: unusable size %d for %s", pixelSize, filename.c_str());
        return nullptr;
    }
    std::string fullPath = filename.empty() ? std::string() : FileUtils::getInstance().fullPathForFilename(filename);
    if (fullPath.empty()) {
        log("font: file not found: %s", filename.c_str());
        return nullptr;
    }
    auto key = std::make_pair(fullPath, pixelSize);
    // A new key gets an empty entry whose lock() is null, as for an expired one, so failed loads
    // are tried again.
    if (std::shared_ptr<TrueTypeFont> cached = fontCache()[key].lock()) return cached;
    if (library() == nullptr) return nullptr;

    std::shared_ptr<std::vector<uint8_t>> data = fileCache()[fullPath].lock();
    if (!data) {
        data = std::make_shared<std::vector<uint8_t>>(FileUtils::getInstance().getDataFromFile(fullPath));
        fileCache()[fullPath] = data;
    }
    if (data->empty()) {
        log("font: cannot read %s", fullPath.c_str());
        return nullptr;
    }
    std::shared_ptr<TrueTypeFont> font(new TrueTypeFont());
    // FreeType keeps reading from this buffer without copying it, so the font owns the bytes;
    // fileData_ is declared before face_ so that the face closes first.
    font->fileData_ = data;
    font->face_ = std::make_unique<FaceHandle>();
    if (FT_New_Memory_Face(library(), data->data(), static_cast<FT_Long>(data->size()), 0, &font->face_->face) != 0 ||
        FT_Set_Pixel_Sizes(font->face_->face, 0, static_cast<FT_UInt>(pixelSize)) != 0) {
        log("font: %s is not a usable font", fullPath.c_str());
        return nullptr;
    }
    FT_Face face = font->face_->face;
    font->pixelSize_ = pixelSize;
    // These come in 1/64 pixel; adding 63 rounds up, so 1157 (18.08 pixels) becomes 19. The
    // descender is negative below the baseline: -300 becomes 5.
    font->ascender_ = static_cast<int>((face->size->metrics.ascender + 63) >> 6);
    font->descender_ = static_cast<int>((-face->size->metrics.descender + 63) >> 6);
    font->lineHeight_ = static_cast<int>((face->size->metrics.height + 63) >> 6);
    // Separate rounding can make the parts larger than the whole: with the numbers above, a height
    // of 1457 gives 23 pixels for 19 + 5 = 24.
    if (font->lineHeight_ < font->ascender_ + font->descender_) font->lineHeight_ = font->ascender_ + font->descender_;
    font->hasKerning_ = FT_HAS_KERNING(face);
    fontCache()[key] = font;
    return font;
}

void TrueTypeFont::purgeCache() {
    fontCache().clear();
    fileCache().clear();
}

void TrueTypeFont::setFallbackFonts(std::vector<std::string> filenames) { fallbackNames() = std::move(filenames); }

const std::vector<std::string>& TrueTypeFont::getFallbackFonts() { return fallbackNames(); }

bool TrueTypeFont::hasGlyph(uint32_t codepoint) const { return FT_Get_Char_Index(face_->face, codepoint) != 0; }

// Defaulted here because unique_ptr needs the complete FaceHandle to delete it.
TrueTypeFont::~TrueTypeFont() = default;

std::vector<uint8_t> dilateCoverage(const std::vector<uint8_t>& mask, int width, int height, int radius) {
    std::vector<uint8_t> out(mask.size(), 0);
    std::vector<std::pair<int, int>> offsets;
    // radius / 2 rounds the disc out: for radius 2 the limit is 5, so (2,1) belongs and (2,2) with
    // 8 does not. Radius 0 leaves only (0,0), which copies the mask.
    for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx)
            if (dx * dx + dy * dy <= radius * radius + radius / 2) offsets.emplace_back(dx, dy);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint8_t best = 0;
            for (const auto& [dx, dy] : offsets) {
                int sx = x + dx, sy = y + dy;
                if (sx < 0 || sy < 0 || sx >= width || sy >= height) continue;
                best = std::max(best, mask[static_cast<size_t>(sy) * static_cast<size_t>(width) + static_cast<size_t>(sx)]);
                if (best == 255) break;
            }
            out[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] = best;
        }
    return out;
}

const std::vector<uint8_t>& TrueTypeFont::outlineCoverage(uint32_t codepoint, int radius) {
    // Code point above, radius in the low 16 bits: U+0041 at radius 2 gives 0x410002.
    const uint64_t key = (static_cast<uint64_t>(codepoint) << 16) | static_cast<uint64_t>(radius & 0xFFFF);
    auto found = outlines_.find(key);
    if (found != outlines_.end()) return found->second;
    const Glyph& g = glyph(codepoint);
    // Room on every side keeps the grown shape from being cut off: a 10x12 glyph at radius 2 gets
    // 14x16.
    const int width = g.width + 2 * radius;
    const int height = g.height + 2 * radius;
    std::vector<uint8_t> padded(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    for (int y = 0; y < g.height; ++y) {
        for (int x = 0; x < g.width; ++x) {
            padded[static_cast<size_t>(y + radius) * static_cast<size_t>(width) + static_cast<size_t>(x + radius)] =
                g.coverage[static_cast<size_t>(y) * static_cast<size_t>(g.width) + static_cast<size_t>(x)];
        }
    }
    return outlines_.emplace(key, dilateCoverage(padded, width, height, radius)).first->second;
}

const TrueTypeFont::Glyph& TrueTypeFont::glyph(uint32_t codepoint) {
    auto found = glyphs_.find(codepoint);
    if (found != glyphs_.end()) return found->second;
    FT_Face face = face_->face;
    FT_UInt index = FT_Get_Char_Index(face, codepoint);
    // A fallback is asked only by the font the text asked first, so two fonts that both lack a
    // glyph never ask each other round.
    static bool askingFallbacks = false;
    // Control characters below 0x20 never reach the fallbacks.
    if (index == 0 && codepoint >= 0x20 && !askingFallbacks) {
        askingFallbacks = true;
        if (!fallbacksLoaded_) {
            // Set before loading, so unusable names are not looked up again at each missing glyph.
            fallbacksLoaded_ = true;
            for (const std::string& name : fallbackNames()) {
                if (!FileUtils::getInstance().isFileExist(name)) continue;
                // load() returns the shared object, so comparing pointers keeps a font from
                // becoming its own fallback and holding itself alive.
                if (std::shared_ptr<TrueTypeFont> fallback = load(name, pixelSize_); fallback && fallback.get() != this)
                    fallbacks_.push_back(std::move(fallback));
            }
        }
        for (const std::shared_ptr<TrueTypeFont>& fallback : fallbacks_) {
            if (!fallback->hasGlyph(codepoint)) continue;
            Glyph borrowed = fallback->glyph(codepoint);
            askingFallbacks = false;
            return glyphs_[codepoint] = std::move(borrowed);
        }
        askingFallbacks = false;
    }
    // Stored before rendering: if FreeType fails, the empty glyph stays cached and is not tried
    // again.
    Glyph& g = glyphs_[codepoint];
    if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT) != 0 || FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0)
        return g;
    const FT_Bitmap& bitmap = face->glyph->bitmap;
    g.width = static_cast<int>(bitmap.width);
    g.height = static_cast<int>(bitmap.rows);
    g.left = face->glyph->bitmap_left;
    g.top = face->glyph->bitmap_top;
    // Rounds to the nearest pixel: 620 (9.69) becomes 10.
    g.advance = static_cast<int>((face->glyph->advance.x + 32) >> 6);
    g.coverage.resize(static_cast<size_t>(g.width) * static_cast<size_t>(g.height));
    for (int row = 0; row < g.height; ++row) {
        // pitch is the byte distance between rows and may exceed the width, so rows are copied
        // singly.
        const unsigned char* source = bitmap.buffer + static_cast<ptrdiff_t>(row) * bitmap.pitch;
        if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) {
            std::memcpy(g.coverage.data() + static_cast<size_t>(row) * static_cast<size_t>(g.width), source,
                        static_cast<size_t>(g.width));
        } else if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO) {
            // One bit per pixel, leftmost in the high bit: x = 10 tests 0x20 in byte 1.
            for (int x = 0; x < g.width; ++x)
                g.coverage[static_cast<size_t>(row) * static_cast<size_t>(g.width) + static_cast<size_t>(x)] =
                    (source[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
        }
    }
    return g;
}

int TrueTypeFont::kerning(uint32_t left, uint32_t right) {
    if (!hasKerning_) return 0;
    FT_Face face = face_->face;
    FT_Vector delta{};
    if (FT_Get_Kerning(face, FT_Get_Char_Index(face, left), FT_Get_Char_Index(face, right), FT_KERNING_DEFAULT,
                       &delta) != 0)
        return 0;
    // Default kerning is fitted to whole pixels, so the shift loses nothing: -128 gives -2.
    return static_cast<int>(delta.x >> 6);
}

std::vector<uint32_t> decodeUtf8(const std::string& text) {
    std::vector<uint32_t> out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        int length = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2
                                : (c >> 4) == 0xE   ? 3
                                : (c >> 3) == 0x1E  ? 4
                                                    : 0;
        uint32_t code = length == 1 ? c : length == 2 ? (c & 0x1F)
                                      : length == 3   ? (c & 0x0F)
                                                      : (c & 0x07);
        bool ok = length > 0 && i + static_cast<size_t>(length) <= text.size();
        // Each continuation byte adds six bits: E4 B8 AD goes from 0x4 over 0x138 to 0x4E2D.
        for (int k = 1; ok && k < length; ++k) {
            unsigned char next = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
            if ((next & 0xC0) != 0x80) ok = false;
            else code = (code << 6) | (next & 0x3F);
        }
        static const uint32_t kMinimum[5] = {0, 0, 0x80, 0x800, 0x10000};
        // Refuses overlong forms, such as C0 80 for 0, surrogates and values past the Unicode
        // range.
        if (ok && (code < kMinimum[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))) ok = false;
        if (!ok) {
            out.push_back(0xFFFD);
            // Steps one byte, not length, so a good character after a broken start survives: E4 41
            // gives U+FFFD and then 'A'.
            ++i;
            continue;
        }
        out.push_back(code);
        i += static_cast<size_t>(length);
    }
    return out;
}

} // namespace engine
