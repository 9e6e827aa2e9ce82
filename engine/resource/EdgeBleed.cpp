#include "engine/resource/EdgeBleed.h"

#include "engine/resource/Image.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

void bleedEdgeColours(Image& image) {
    const int width = image.width(), height = image.height();
    uint8_t* pixels = image.data();
    const size_t stride = static_cast<size_t>(width) * 4;
    // Only clear pixels change and only visible ones are read, so one pass in place is enough.
    // Most clear pixels (the space around a label's letters) have no visible neighbour at all:
    // a column mask of the three rows around each row finds those with a few reads instead of
    // nine, which keeps a label's new picture cheap.
    std::vector<uint8_t> visibleInColumn(static_cast<size_t>(width) + 2, 0);
    for (int y = 0; y < height; ++y) {
        uint8_t* row = pixels + static_cast<size_t>(y) * stride;
        bool anyVisible = false;
        for (int x = 0; x < width; ++x) {
            uint8_t seen = 0;
            for (int ny = y - 1; ny <= y + 1; ++ny) {
                if (ny >= 0 && ny < height) seen |= pixels[static_cast<size_t>(ny) * stride + static_cast<size_t>(x) * 4 + 3];
            }
            visibleInColumn[static_cast<size_t>(x) + 1] = seen;
            anyVisible = anyVisible || seen != 0;
        }
        if (!anyVisible) continue;
        for (int x = 0; x < width; ++x) {
            uint8_t* p = row + static_cast<size_t>(x) * 4;
            if (p[3] != 0) continue;
            const size_t column = static_cast<size_t>(x) + 1;
            if ((visibleInColumn[column - 1] | visibleInColumn[column] | visibleInColumn[column + 1]) == 0) continue;
            uint32_t r = 0, g = 0, b = 0, weight = 0;
            for (int dy = -1; dy <= 1; ++dy) {
                const int ny = y + dy;
                if (ny < 0 || ny >= height) continue;
                const uint8_t* neighbourRow = pixels + static_cast<size_t>(ny) * stride;
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nx = x + dx;
                    if (nx < 0 || nx >= width) continue;
                    const uint8_t* n = neighbourRow + static_cast<size_t>(nx) * 4;
                    // Weighed by alpha: a faint anti-aliased pixel says less about the edge colour.
                    r += n[0] * n[3];
                    g += n[1] * n[3];
                    b += n[2] * n[3];
                    weight += n[3];
                }
            }
            if (weight == 0) continue;
            p[0] = static_cast<uint8_t>((r + weight / 2) / weight);
            p[1] = static_cast<uint8_t>((g + weight / 2) / weight);
            p[2] = static_cast<uint8_t>((b + weight / 2) / weight);
        }
    }
}

} // namespace engine
