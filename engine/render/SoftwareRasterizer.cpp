#include "engine/render/SoftwareRasterizer.h"

#include "engine/render/TexelMapping.h"
#include "engine/render/Texture2D.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace engine {

namespace {

// a * b / 255, rounded, for a, b in 0..255.
inline uint32_t mul255(uint32_t a, uint32_t b) {
    uint32_t t = a * b + 128;
    return (t + (t >> 8)) >> 8;
}

// x / 255, rounded, for x in 0..65025.
inline uint32_t div255(uint32_t x) {
    x += 128;
    return (x + (x >> 8)) >> 8;
}

// x as a 16.16 fixed-point number, rounded to the nearest step, for the small coordinates of
// texels: a pixel centre that lies on a texel centre up to rounding error samples that texel
// alone, not 1/256 of its neighbour.
inline int64_t toFixed(double x) {
    const double scaled = x * 65536.0 + 0.5;
    const auto truncated = static_cast<int64_t>(scaled);
    return truncated - (static_cast<double>(truncated) > scaled ? 1 : 0);
}

// The fractions keep 8 bits, rounded (the 128), so that the rounding error of stepping along a
// row never turns a texel centre into 255/256 of it and 1/256 of its neighbour.
constexpr int64_t kToCornerRounded = 32768 - 128;

// Filtering works on four 16-bit lanes per texel, two texels per vector (the compiler's vector
// extension: SSE2 on the desktop, NEON on phones): channel * weight <= 255 * 256 never leaves a
// lane.
using Lanes16 = uint16_t __attribute__((vector_size(16)));
using Lanes8 = uint8_t __attribute__((vector_size(8)));

// Texels x0 and x0 + 1 of a row (clamped to the row), as lanes 0-3 and 4-7.
[[gnu::always_inline]] inline Lanes16 texelPair(const uint8_t* row, int x0, int texW) {
    Lanes8 bytes;
    if (x0 >= 0 && x0 + 1 < texW) {
        std::memcpy(&bytes, row + static_cast<size_t>(x0) * 4, 8);
    } else {
        const int a = x0 < 0 ? 0 : (x0 >= texW ? texW - 1 : x0);
        const int b = x0 + 1 < 0 ? 0 : (x0 + 1 >= texW ? texW - 1 : x0 + 1);
        std::memcpy(&bytes, row + static_cast<size_t>(a) * 4, 4);
        std::memcpy(reinterpret_cast<uint8_t*>(&bytes) + 4, row + static_cast<size_t>(b) * 4, 4);
    }
    return __builtin_convertvector(bytes, Lanes16);
}

// Texel columns x0 and x0 + 1 mixed from the two rows, fy/256 of the lower one.
[[gnu::always_inline]] inline Lanes16 columnPair(const uint8_t* row0, const uint8_t* row1, int x0, int texW, uint32_t fy) {
    const Lanes16 top = texelPair(row0, x0, texW), bottom = texelPair(row1, x0, texW);
    return (top * static_cast<uint16_t>(256 - fy) + bottom * static_cast<uint16_t>(fy)) >> 8;
}

// The two columns mixed, fx/256 of the right one, as a texel word.
[[gnu::always_inline]] inline uint32_t mixColumns(Lanes16 columns, uint32_t fx) {
    const auto g = static_cast<uint16_t>(256 - fx), f = static_cast<uint16_t>(fx);
    const Lanes16 weighted = columns * Lanes16{g, g, g, g, f, f, f, f};
    const Lanes16 swapped = __builtin_shufflevector(weighted, weighted, 4, 5, 6, 7, 0, 1, 2, 3);
    const Lanes8 bytes = __builtin_convertvector((weighted + swapped) >> 8, Lanes8);
    uint32_t word;
    std::memcpy(&word, &bytes, 4);
    return word;
}

inline const uint8_t* texelRow(const uint8_t* texels, int texW, int texH, int y) {
    y = y < 0 ? 0 : (y >= texH ? texH - 1 : y);
    return texels + static_cast<size_t>(y) * static_cast<size_t>(texW) * 4;
}

[[gnu::always_inline]] inline uint32_t sampleBilinear(const uint8_t* texels, int texW, int texH, int64_t u, int64_t v) {
    u -= kToCornerRounded;
    v -= kToCornerRounded;
    const int x0 = static_cast<int>(u >> 16), y0 = static_cast<int>(v >> 16);
    const uint32_t fx = static_cast<uint32_t>((u >> 8) & 0xFF), fy = static_cast<uint32_t>((v >> 8) & 0xFF);
    const Lanes16 columns =
        columnPair(texelRow(texels, texW, texH, y0), texelRow(texels, texW, texH, y0 + 1), x0, texW, fy);
    return mixColumns(columns, fx);
}

// Bilinear sampling along a pixel row of constant v (sprites scaled but not turned): the two
// texel rows and their weight hold for the whole row, and neighbouring pixels of an enlarged
// sprite share their texel columns, so each pair of columns is mixed once. Gives exactly what
// sampleBilinear gives.
class RowSampler {
public:
    RowSampler() = default;
    RowSampler(const uint8_t* texels, int texW, int texH, int64_t v) : texW_(texW) {
        v -= kToCornerRounded;
        const int y0 = static_cast<int>(v >> 16);
        row0_ = texelRow(texels, texW, texH, y0);
        row1_ = texelRow(texels, texW, texH, y0 + 1);
        fy_ = static_cast<uint32_t>((v >> 8) & 0xFF);
    }
    uint32_t sample(int64_t u) {
        u -= kToCornerRounded;
        const int x0 = static_cast<int>(u >> 16);
        if (x0 != cachedX_) {
            columns_ = columnPair(row0_, row1_, x0, texW_, fy_);
            cachedX_ = x0;
        }
        return mixColumns(columns_, static_cast<uint32_t>((u >> 8) & 0xFF));
    }

private:
    const uint8_t* row0_ = nullptr;
    const uint8_t* row1_ = nullptr;
    uint32_t fy_ = 0;
    int texW_ = 0;
    int cachedX_ = INT32_MIN;
    Lanes16 columns_ = {};
};

inline bool nearlyEqual(float a, float b) { return std::fabs(a - b) <= 1e-4f; }

enum class Mode { Over,
                  Add,
                  Replace,
                  General };

// Takes the form for straight sources (BlendFunc::forStraightSources).
Mode modeOf(const BlendFunc& blend) {
    if (blend == BlendFunc::ALPHA_NON_PREMULTIPLIED) return Mode::Over;
    if (blend == BlendFunc::ADDITIVE) return Mode::Add;
    if (blend == BlendFunc::DISABLE) return Mode::Replace;
    return Mode::General;
}

inline uint32_t factorValue(uint32_t factor, uint32_t s, uint32_t sa, uint32_t d, uint32_t da) {
    switch (factor) {
    case blend::ZERO: return 0;
    case blend::ONE: return 255;
    case blend::SRC_COLOR: return s;
    case blend::ONE_MINUS_SRC_COLOR: return 255 - s;
    case blend::SRC_ALPHA: return sa;
    case blend::ONE_MINUS_SRC_ALPHA: return 255 - sa;
    case blend::DST_ALPHA: return da;
    case blend::ONE_MINUS_DST_ALPHA: return 255 - da;
    case blend::DST_COLOR: return d;
    case blend::ONE_MINUS_DST_COLOR: return 255 - d;
    default: return 0;
    }
}

template <Mode M>
inline void blendPixel(uint8_t* d, uint32_t sr, uint32_t sg, uint32_t sb, uint32_t sa, const BlendFunc& f) {
    if constexpr (M == Mode::Over) {
        if (sa == 0) return;
        uint32_t da = d[3];
        if (sa == 255) {
            d[0] = static_cast<uint8_t>(sr);
            d[1] = static_cast<uint8_t>(sg);
            d[2] = static_cast<uint8_t>(sb);
            d[3] = 255;
        } else if (da == 255) {
            uint32_t inv = 255 - sa;
            d[0] = static_cast<uint8_t>(div255(sr * sa + d[0] * inv));
            d[1] = static_cast<uint8_t>(div255(sg * sa + d[1] * inv));
            d[2] = static_cast<uint8_t>(div255(sb * sa + d[2] * inv));
        } else {
            // Over a see-through target (render textures cleared transparent): weigh both colours
            // by their coverage so that the stored colour stays straight.
            uint32_t ws = sa * 255;
            uint32_t wd = da * (255 - sa);
            uint32_t w = ws + wd;
            d[0] = static_cast<uint8_t>((sr * ws + d[0] * wd + w / 2) / w);
            d[1] = static_cast<uint8_t>((sg * ws + d[1] * wd + w / 2) / w);
            d[2] = static_cast<uint8_t>((sb * ws + d[2] * wd + w / 2) / w);
            d[3] = static_cast<uint8_t>(div255(w));
        }
    } else if constexpr (M == Mode::Add) {
        if (sa == 0) return;
        d[0] = static_cast<uint8_t>(std::min<uint32_t>(255, d[0] + mul255(sr, sa)));
        d[1] = static_cast<uint8_t>(std::min<uint32_t>(255, d[1] + mul255(sg, sa)));
        d[2] = static_cast<uint8_t>(std::min<uint32_t>(255, d[2] + mul255(sb, sa)));
        d[3] = static_cast<uint8_t>(sa + mul255(d[3], 255 - sa));
    } else if constexpr (M == Mode::Replace) {
        d[0] = static_cast<uint8_t>(sr);
        d[1] = static_cast<uint8_t>(sg);
        d[2] = static_cast<uint8_t>(sb);
        d[3] = static_cast<uint8_t>(sa);
    } else {
        uint32_t da = d[3];
        uint32_t s[3] = {sr, sg, sb};
        for (int c = 0; c < 3; ++c) {
            uint32_t sf = factorValue(f.src, s[c], sa, d[c], da);
            uint32_t df = factorValue(f.dst, s[c], sa, d[c], da);
            d[c] = static_cast<uint8_t>(std::min<uint32_t>(255, div255(s[c] * sf) + div255(d[c] * df)));
        }
        d[3] = static_cast<uint8_t>(sa + mul255(da, 255 - sa));
    }
}

// Fills one screen-aligned box whose texture coordinates are affine in x and y and whose colour is
// the same at every corner: the case of nearly every sprite, so it runs without per-pixel edge
// tests or colour interpolation.
struct RectJob {
    int x0, x1, y0, y1; // pixel range, half-open
    double u0, v0;      // texture coordinate at the centre of pixel (x0, y0), in texels
    double dudx, dvdx, dudy, dvdy;
    Color4B color;
    bool bilinear; // scaled or turned: mix the four nearest texels
};

// Kept out of line: each variant gets the registers to itself.
template <Mode M, bool Textured, bool Modulate, bool Bilinear>
[[gnu::noinline]] void fillRect(Image& target, const RectJob& job, const Image* texture, const BlendFunc& blend) {
    const int stride = target.width() * 4;
    uint8_t* rowStart = target.data() + static_cast<size_t>(job.y0) * static_cast<size_t>(stride);
    const uint32_t cr = job.color.r, cg = job.color.g, cb = job.color.b, ca = job.color.a;
    const int texW = Textured ? texture->width() : 0;
    const int texH = Textured ? texture->height() : 0;
    const uint8_t* texels = Textured ? texture->data() : nullptr;
    // 16.16 fixed point steps along a row.
    const int64_t stepU = static_cast<int64_t>(std::llround(job.dudx * 65536.0));
    const int64_t stepV = static_cast<int64_t>(std::llround(job.dvdx * 65536.0));
    for (int y = job.y0; y < job.y1; ++y, rowStart += stride) {
        uint8_t* d = rowStart + job.x0 * 4;
        const int rows = y - job.y0;
        int64_t u = 0, v = 0;
        if constexpr (Textured && Bilinear) {
            u = toFixed(job.u0 + job.dudy * rows);
            v = toFixed(job.v0 + job.dvdy * rows);
        } else if constexpr (Textured) {
            u = static_cast<int64_t>(std::floor((job.u0 + job.dudy * rows) * 65536.0));
            v = static_cast<int64_t>(std::floor((job.v0 + job.dvdy * rows) * 65536.0));
        }
        RowSampler alongRow;
        if constexpr (Bilinear) {
            if (stepV == 0) alongRow = RowSampler(texels, texW, texH, v);
        }
        for (int x = job.x0; x < job.x1; ++x, d += 4, u += stepU, v += stepV) {
            uint32_t sr = cr, sg = cg, sb = cb, sa = ca;
            if constexpr (Textured) {
                uint8_t t[4];
                if constexpr (Bilinear) {
                    const uint32_t word = stepV == 0 ? alongRow.sample(u) : sampleBilinear(texels, texW, texH, u, v);
                    if constexpr (M == Mode::Over && !Modulate) {
                        // Opaque texels of an untinted sprite are simply stored.
                        if ((word >> 24) == 255) {
                            std::memcpy(d, &word, 4);
                            continue;
                        }
                    }
                    std::memcpy(t, &word, 4);
                } else {
                    int tx = static_cast<int>(u >> 16);
                    int ty = static_cast<int>(v >> 16);
                    tx = tx < 0 ? 0 : (tx >= texW ? texW - 1 : tx);
                    ty = ty < 0 ? 0 : (ty >= texH ? texH - 1 : ty);
                    std::memcpy(t, texels + (static_cast<size_t>(ty) * static_cast<size_t>(texW) + static_cast<size_t>(tx)) * 4, 4);
                }
                if constexpr (Modulate) {
                    sr = mul255(t[0], cr);
                    sg = mul255(t[1], cg);
                    sb = mul255(t[2], cb);
                    sa = mul255(t[3], ca);
                } else {
                    sr = t[0];
                    sg = t[1];
                    sb = t[2];
                    sa = t[3];
                }
            }
            blendPixel<M>(d, sr, sg, sb, sa, blend);
        }
    }
}

template <Mode M>
void fillRectFor(Image& target, const RectJob& job, const Image* texture, const BlendFunc& blend) {
    bool white = job.color == Color4B(255, 255, 255, 255);
    if (texture == nullptr) fillRect<M, false, false, false>(target, job, texture, blend);
    else if (!job.bilinear && white) fillRect<M, true, false, false>(target, job, texture, blend);
    else if (!job.bilinear) fillRect<M, true, true, false>(target, job, texture, blend);
    else if (white) fillRect<M, true, false, true>(target, job, texture, blend);
    else fillRect<M, true, true, true>(target, job, texture, blend);
}

} // namespace

void SoftwareRasterizer::clear(Color4B color) {
    uint32_t word;
    const uint8_t bytes[4] = {color.r, color.g, color.b, color.a};
    std::memcpy(&word, bytes, 4);
    const size_t count = static_cast<size_t>(target_.width()) * static_cast<size_t>(target_.height());
    uint8_t* p = target_.data();
    for (size_t i = 0; i < count; ++i, p += 4) std::memcpy(p, &word, 4);
}

void SoftwareRasterizer::drawTriangles(const RenderVertex* vertices, const int* indices, uint32_t indexCount,
                                       const Image* texture, const BlendFunc& requestedBlend, const PixelRect& clipRect) {
    if (target_.empty()) return;
    const BlendFunc blend = requestedBlend.forStraightSources();
    if (texture != nullptr && texture->empty()) texture = nullptr;
    PixelRect clip = clipRect.intersection(PixelRect{0, 0, target_.width(), target_.height()});
    if (clip.empty()) return;
    uint32_t i = 0;
    while (i + 3 <= indexCount) {
        // The renderer writes quads as 0-1-2, 0-2-3: try the box path on such a pair first.
        if (i + 6 <= indexCount) {
            const int* q = indices + i;
            if (q[3] == q[0] && q[4] == q[2] && q[1] == q[0] + 1 && q[2] == q[0] + 2 && q[5] == q[0] + 3 &&
                tryDrawRectangle(vertices + q[0], texture, blend, clip)) {
                i += 6;
                continue;
            }
        }
        drawTriangle(vertices[indices[i]], vertices[indices[i + 1]], vertices[indices[i + 2]], texture, blend, clip);
        i += 3;
    }
}

void SoftwareRasterizer::drawBatches(const Renderer& drawList) {
    const std::vector<RenderVertex>& vertices = drawList.vertices();
    const std::vector<int>& indices = drawList.indices();
    for (const RenderBatch& batch : drawList.batches()) {
        const Image* image = batch.texture != nullptr ? &batch.texture->getImage() : nullptr;
        drawTriangles(vertices.data() + batch.firstVertex, indices.data() + batch.firstIndex, batch.indexCount, image,
                      batch.blend, batch.clip);
    }
}

bool SoftwareRasterizer::tryDrawRectangle(const RenderVertex* q, const Image* texture, const BlendFunc& blend,
                                          const PixelRect& clip) {
    const Vec2 &p0 = q[0].position, &p1 = q[1].position, &p2 = q[2].position, &p3 = q[3].position;
    bool firstEdgeHorizontal =
        p0.y == p1.y && p2.y == p3.y && p0.x == p3.x && p1.x == p2.x && p0.x != p1.x && p0.y != p3.y;
    bool firstEdgeVertical =
        p0.x == p1.x && p2.x == p3.x && p0.y == p3.y && p1.y == p2.y && p0.y != p1.y && p0.x != p3.x;
    if (!firstEdgeHorizontal && !firstEdgeVertical) return false;
    if (q[1].color != q[0].color || q[2].color != q[0].color || q[3].color != q[0].color) return false;
    // The texture mapping must be affine: the far corner's coordinate is the sum of the edges'.
    const Vec2 &t0 = q[0].texCoord, &t1 = q[1].texCoord, &t2 = q[2].texCoord, &t3 = q[3].texCoord;
    if (!nearlyEqual(t2.x, t1.x + t3.x - t0.x) || !nearlyEqual(t2.y, t1.y + t3.y - t0.y)) return false;

    const double texW = texture != nullptr ? texture->width() : 0.0;
    const double texH = texture != nullptr ? texture->height() : 0.0;
    RectJob job{};
    if (firstEdgeHorizontal) {
        job.dudx = (t1.x - t0.x) * texW / (p1.x - p0.x);
        job.dvdx = (t1.y - t0.y) * texH / (p1.x - p0.x);
        job.dudy = (t3.x - t0.x) * texW / (p3.y - p0.y);
        job.dvdy = (t3.y - t0.y) * texH / (p3.y - p0.y);
    } else {
        job.dudy = (t1.x - t0.x) * texW / (p1.y - p0.y);
        job.dvdy = (t1.y - t0.y) * texH / (p1.y - p0.y);
        job.dudx = (t3.x - t0.x) * texW / (p3.x - p0.x);
        job.dvdx = (t3.y - t0.y) * texH / (p3.x - p0.x);
    }
    const float minX = std::min(p0.x, p2.x), maxX = std::max(p0.x, p2.x);
    const float minY = std::min(p0.y, p2.y), maxY = std::max(p0.y, p2.y);
    job.x0 = std::max(clip.x, static_cast<int>(std::ceil(minX - 0.5f)));
    job.x1 = std::min(clip.x + clip.width, static_cast<int>(std::ceil(maxX - 0.5f)));
    job.y0 = std::max(clip.y, static_cast<int>(std::ceil(minY - 0.5f)));
    job.y1 = std::min(clip.y + clip.height, static_cast<int>(std::ceil(maxY - 0.5f)));
    if (job.x0 >= job.x1 || job.y0 >= job.y1) return true;
    const double cx = job.x0 + 0.5 - p0.x;
    const double cy = job.y0 + 0.5 - p0.y;
    job.u0 = t0.x * texW + job.dudx * cx + job.dudy * cy;
    job.v0 = t0.y * texH + job.dvdx * cx + job.dvdy * cy;
    job.color = q[0].color;
    job.bilinear = !isOneToOne(job.dudx, job.dvdx, job.dudy, job.dvdy);

    switch (modeOf(blend)) {
    case Mode::Over: fillRectFor<Mode::Over>(target_, job, texture, blend); break;
    case Mode::Add: fillRectFor<Mode::Add>(target_, job, texture, blend); break;
    case Mode::Replace: fillRectFor<Mode::Replace>(target_, job, texture, blend); break;
    case Mode::General: fillRectFor<Mode::General>(target_, job, texture, blend); break;
    }
    return true;
}

namespace {

struct Edge {
    // w(x, y) = a * x + b * y + c; positive inside.
    double a, b, c;
    bool topLeft;
};

// Edge from p to q of a triangle wound so that the inside is on the positive side (y down).
Edge makeEdge(const Vec2& p, const Vec2& q) {
    Edge e;
    e.a = static_cast<double>(p.y) - q.y;
    e.b = static_cast<double>(q.x) - p.x;
    e.c = static_cast<double>(p.x) * q.y - static_cast<double>(p.y) * q.x;
    // With y down and this winding, a top edge is horizontal and runs towards +x (inside below
    // it); a left edge runs up the screen, towards -y (inside to its right).
    e.topLeft = (e.a == 0.0 && e.b > 0.0) || e.a > 0.0;
    return e;
}

template <Mode M, bool Textured, bool FlatColour, bool Bilinear>
[[gnu::noinline]] void fillTriangleSpans(Image& target, const RenderVertex* const v[3], const Edge e[3], double area,
                                         const Image* texture, const BlendFunc& blend, int x0, int x1, int y0, int y1) {
    const int texW = Textured ? texture->width() : 0;
    const int texH = Textured ? texture->height() : 0;
    const uint8_t* texels = Textured ? texture->data() : nullptr;
    const double inv = 1.0 / area;
    const Color4B flat = v[0]->color;
    const int stride = target.width() * 4;
    // A horizontal edge has the same value at every pixel of a row, so the row set-up below
    // decides a row of centres lying on it once (a top edge keeps the row, a bottom edge drops
    // it); the pixel test applies the top-left rule only to the edges that change along a row.
    const bool centreOnEdgeIsOut[3] = {e[0].a != 0 && !e[0].topLeft, e[1].a != 0 && !e[1].topLeft,
                                       e[2].a != 0 && !e[2].topLeft};
    for (int y = y0; y < y1; ++y) {
        const double py = y + 0.5;
        // The span of this row inside all three edges, widened by a pixel for rounding; the
        // exact test below settles the ends.
        int lo = x0, hi = x1;
        bool empty = false;
        for (int k = 0; k < 3; ++k) {
            const double rest = e[k].b * py + e[k].c;
            if (e[k].a > 0) {
                lo = std::max(lo, static_cast<int>(std::floor(-rest / e[k].a - 0.5)) - 1);
            } else if (e[k].a < 0) {
                hi = std::min(hi, static_cast<int>(std::floor(-rest / e[k].a - 0.5)) + 2);
            } else if (rest < 0 || (rest == 0 && !e[k].topLeft)) {
                empty = true;
            }
        }
        if (empty || lo >= hi) continue;
        // Each edge is evaluated exactly at every pixel centre (not stepped): a neighbour sharing
        // the edge evaluates the negated function bit for bit, so the top-left rule gives every
        // pixel on a shared edge to exactly one of the two.
        double rest[3];
        for (int k = 0; k < 3; ++k) rest[k] = e[k].b * py + e[k].c;
        uint8_t* d = target.data() + static_cast<size_t>(y) * static_cast<size_t>(stride) + static_cast<size_t>(lo) * 4;
        // Filtered texture coordinates are affine along the row: stepped in 16.16 fixed point
        // from the row's first pixel (coverage above stays exact per pixel).
        int64_t uFix = 0, vFix = 0, stepU = 0, stepV = 0;
        if constexpr (Textured && Bilinear) {
            const double first = lo + 0.5;
            double u = 0, t = 0, du = 0, dt = 0;
            for (int k = 0; k < 3; ++k) {
                const double weight = (e[k].a * first + rest[k]) * inv;
                u += v[k]->texCoord.x * weight;
                t += v[k]->texCoord.y * weight;
                du += v[k]->texCoord.x * e[k].a * inv;
                dt += v[k]->texCoord.y * e[k].a * inv;
            }
            uFix = toFixed(u * texW);
            vFix = toFixed(t * texH);
            stepU = std::llround(du * texW * 65536.0);
            stepV = std::llround(dt * texH * 65536.0);
        }
        for (int x = lo; x < hi; ++x, d += 4, uFix += stepU, vFix += stepV) {
            const double px = x + 0.5;
            double w[3] = {e[0].a * px + rest[0], e[1].a * px + rest[1], e[2].a * px + rest[2]};
            if (w[0] < 0 || w[1] < 0 || w[2] < 0) continue;
            if ((w[0] == 0 && centreOnEdgeIsOut[0]) || (w[1] == 0 && centreOnEdgeIsOut[1]) ||
                (w[2] == 0 && centreOnEdgeIsOut[2]))
                continue;
            w[0] *= inv;
            w[1] *= inv;
            w[2] *= inv;
            uint32_t cr, cg, cb, ca;
            if constexpr (FlatColour) {
                cr = flat.r;
                cg = flat.g;
                cb = flat.b;
                ca = flat.a;
            } else {
                auto mix = [&](uint8_t c0, uint8_t c1, uint8_t c2) {
                    double value = c0 * w[0] + c1 * w[1] + c2 * w[2];
                    return static_cast<uint32_t>(std::clamp(value + 0.5, 0.0, 255.0));
                };
                cr = mix(v[0]->color.r, v[1]->color.r, v[2]->color.r);
                cg = mix(v[0]->color.g, v[1]->color.g, v[2]->color.g);
                cb = mix(v[0]->color.b, v[1]->color.b, v[2]->color.b);
                ca = mix(v[0]->color.a, v[1]->color.a, v[2]->color.a);
            }
            if constexpr (Textured) {
                uint8_t texel[4];
                if constexpr (Bilinear) {
                    const uint32_t word = sampleBilinear(texels, texW, texH, uFix, vFix);
                    // Nothing to draw where the picture is clear (most of a round particle's square).
                    if constexpr (M == Mode::Over || M == Mode::Add) {
                        if ((word >> 24) == 0) continue;
                    }
                    std::memcpy(texel, &word, 4);
                } else {
                    const double u = v[0]->texCoord.x * w[0] + v[1]->texCoord.x * w[1] + v[2]->texCoord.x * w[2];
                    const double t = v[0]->texCoord.y * w[0] + v[1]->texCoord.y * w[1] + v[2]->texCoord.y * w[2];
                    // Truncation and floor differ only on (-1, 0), which the clamp maps to 0 anyway.
                    int tx = static_cast<int>(u * texW);
                    int ty = static_cast<int>(t * texH);
                    tx = tx < 0 ? 0 : (tx >= texW ? texW - 1 : tx);
                    ty = ty < 0 ? 0 : (ty >= texH ? texH - 1 : ty);
                    std::memcpy(texel, texels + (static_cast<size_t>(ty) * static_cast<size_t>(texW) + static_cast<size_t>(tx)) * 4, 4);
                }
                cr = mul255(texel[0], cr);
                cg = mul255(texel[1], cg);
                cb = mul255(texel[2], cb);
                ca = mul255(texel[3], ca);
            }
            blendPixel<M>(d, cr, cg, cb, ca, blend);
        }
    }
}

template <Mode M>
void fillTriangle(Image& target, const RenderVertex& va, const RenderVertex& vb, const RenderVertex& vc,
                  const Image* texture, const BlendFunc& blend, const PixelRect& clip) {
    const Vec2 &a = va.position, &b = vb.position, &c = vc.position;
    double area = (static_cast<double>(b.x) - a.x) * (static_cast<double>(c.y) - a.y) -
                  (static_cast<double>(b.y) - a.y) * (static_cast<double>(c.x) - a.x);
    if (area == 0.0 || !std::isfinite(area)) return;
    const RenderVertex* v[3] = {&va, &vb, &vc};
    if (area < 0) {
        std::swap(v[1], v[2]);
        area = -area;
    }
    const Edge e[3] = {makeEdge(v[1]->position, v[2]->position),  // weight of v0
                       makeEdge(v[2]->position, v[0]->position),  // weight of v1
                       makeEdge(v[0]->position, v[1]->position)}; // weight of v2

    float minX = std::min({a.x, b.x, c.x}), maxX = std::max({a.x, b.x, c.x});
    float minY = std::min({a.y, b.y, c.y}), maxY = std::max({a.y, b.y, c.y});
    int x0 = std::max(clip.x, static_cast<int>(std::floor(minX)));
    int x1 = std::min(clip.x + clip.width, static_cast<int>(std::ceil(maxX)) + 1);
    int y0 = std::max(clip.y, static_cast<int>(std::floor(minY)));
    int y1 = std::min(clip.y + clip.height, static_cast<int>(std::ceil(maxY)) + 1);
    if (x0 >= x1 || y0 >= y1) return;
    const bool flat = va.color == vb.color && va.color == vc.color;
    if (texture != nullptr) {
        // Texels per pixel along x and y: the weight of vertex k changes by e[k].a / area per
        // pixel step in x and by e[k].b / area per step in y.
        double dudx = 0, dvdx = 0, dudy = 0, dvdy = 0;
        for (int k = 0; k < 3; ++k) {
            dudx += v[k]->texCoord.x * e[k].a;
            dvdx += v[k]->texCoord.y * e[k].a;
            dudy += v[k]->texCoord.x * e[k].b;
            dvdy += v[k]->texCoord.y * e[k].b;
        }
        const double w = texture->width() / area, h = texture->height() / area;
        const bool bilinear = !isOneToOne(dudx * w, dvdx * h, dudy * w, dvdy * h);
        if (flat && bilinear) fillTriangleSpans<M, true, true, true>(target, v, e, area, texture, blend, x0, x1, y0, y1);
        else if (flat) fillTriangleSpans<M, true, true, false>(target, v, e, area, texture, blend, x0, x1, y0, y1);
        else if (bilinear) fillTriangleSpans<M, true, false, true>(target, v, e, area, texture, blend, x0, x1, y0, y1);
        else fillTriangleSpans<M, true, false, false>(target, v, e, area, texture, blend, x0, x1, y0, y1);
    } else {
        if (flat) fillTriangleSpans<M, false, true, false>(target, v, e, area, texture, blend, x0, x1, y0, y1);
        else fillTriangleSpans<M, false, false, false>(target, v, e, area, texture, blend, x0, x1, y0, y1);
    }
}

} // namespace

void SoftwareRasterizer::drawTriangle(const RenderVertex& a, const RenderVertex& b, const RenderVertex& c,
                                      const Image* texture, const BlendFunc& blend, const PixelRect& clip) {
    switch (modeOf(blend)) {
    case Mode::Over: fillTriangle<Mode::Over>(target_, a, b, c, texture, blend, clip); break;
    case Mode::Add: fillTriangle<Mode::Add>(target_, a, b, c, texture, blend, clip); break;
    case Mode::Replace: fillTriangle<Mode::Replace>(target_, a, b, c, texture, blend, clip); break;
    case Mode::General: fillTriangle<Mode::General>(target_, a, b, c, texture, blend, clip); break;
    }
}

} // namespace engine
