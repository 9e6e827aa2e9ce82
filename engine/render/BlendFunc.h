#pragma once
// How a drawn pixel combines with what is already there: result = source * src + target * dst,
// with the factor numbers of the widely used graphics API, so that particle files, which store
// them as plain integers, can be used as they are.

#include <cstdint>

namespace engine {

namespace blend {
constexpr uint32_t ZERO = 0;
constexpr uint32_t ONE = 1;
constexpr uint32_t SRC_COLOR = 0x0300;
constexpr uint32_t ONE_MINUS_SRC_COLOR = 0x0301;
constexpr uint32_t SRC_ALPHA = 0x0302;           // 770
constexpr uint32_t ONE_MINUS_SRC_ALPHA = 0x0303; // 771
constexpr uint32_t DST_ALPHA = 0x0304;           // 772
constexpr uint32_t ONE_MINUS_DST_ALPHA = 0x0305;
constexpr uint32_t DST_COLOR = 0x0306; // 774
constexpr uint32_t ONE_MINUS_DST_COLOR = 0x0307;
} // namespace blend

struct BlendFunc {
    uint32_t src = blend::SRC_ALPHA;
    uint32_t dst = blend::ONE_MINUS_SRC_ALPHA;

    constexpr bool operator==(const BlendFunc& other) const { return src == other.src && dst == other.dst; }
    constexpr bool operator!=(const BlendFunc& other) const { return !(*this == other); }

    // What the pair means for our sources, which hold straight alpha (textures and vertex
    // colours alike). A source factor of ONE over a destination that still keeps part of the
    // target is the form for premultiplied sources (particle files carry ONE,
    // ONE_MINUS_SRC_ALPHA); a straight source becomes premultiplied by its alpha, so ONE stands
    // for SRC_ALPHA there. ONE over ZERO stays a plain replace. Every drawing path (our
    // rasteriser and the window's renderer) draws this form, so a pair means one thing on both.
    constexpr BlendFunc forStraightSources() const {
        if (src == blend::ONE && dst != blend::ZERO) return BlendFunc{blend::SRC_ALPHA, dst};
        return *this;
    }

    // Textures hold straight alpha, so this is the normal "draw over" of every sprite.
    static const BlendFunc ALPHA_NON_PREMULTIPLIED;
    // Premultiplied sources (the factor pair some particle files carry); drawn as the normal
    // "draw over", see forStraightSources.
    static const BlendFunc ALPHA_PREMULTIPLIED;
    // Glows: the source is added to what is there.
    static const BlendFunc ADDITIVE;
    // The source replaces what is there.
    static const BlendFunc DISABLE;
};

inline constexpr BlendFunc BlendFunc::ALPHA_NON_PREMULTIPLIED{blend::SRC_ALPHA, blend::ONE_MINUS_SRC_ALPHA};
inline constexpr BlendFunc BlendFunc::ALPHA_PREMULTIPLIED{blend::ONE, blend::ONE_MINUS_SRC_ALPHA};
inline constexpr BlendFunc BlendFunc::ADDITIVE{blend::SRC_ALPHA, blend::ONE};
inline constexpr BlendFunc BlendFunc::DISABLE{blend::ONE, blend::ZERO};

} // namespace engine
