#include "engine/render/TexelMapping.h"

#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"

#include <algorithm>
#include <cmath>

namespace engine {

bool isOneToOne(double dudx, double dvdx, double dudy, double dvdy) {
    auto near = [](double a, double b) { return std::fabs(a - b) <= 1e-3; };
    return (near(std::fabs(dudx), 1) && near(dvdx, 0) && near(dudy, 0) && near(std::fabs(dvdy), 1)) ||
           (near(dudx, 0) && near(std::fabs(dvdx), 1) && near(std::fabs(dudy), 1) && near(dvdy, 0));
}

bool alignOneToOneQuad(RenderVertex q[4], int textureWidth, int textureHeight) {
    const Vec2 &p0 = q[0].position, &p1 = q[1].position, &p2 = q[2].position, &p3 = q[3].position;
    if (!(p0.y == p1.y && p2.y == p3.y && p0.x == p3.x && p1.x == p2.x && p0.x != p1.x && p0.y != p3.y)) return false;
    const Vec2 &t0 = q[0].texCoord, &t1 = q[1].texCoord, &t3 = q[3].texCoord;
    const double texW = textureWidth, texH = textureHeight;
    const double dudx = (t1.x - t0.x) * texW / (p1.x - p0.x);
    const double dvdx = (t1.y - t0.y) * texH / (p1.x - p0.x);
    const double dudy = (t3.x - t0.x) * texW / (p3.y - p0.y);
    const double dvdy = (t3.y - t0.y) * texH / (p3.y - p0.y);
    if (std::fabs(dvdx) > 1e-3 || std::fabs(dudy) > 1e-3 || !isOneToOne(dudx, dvdx, dudy, dvdy)) return false;
    // The texel coordinate at the first covered pixel centre, worked out as the rasteriser's box
    // fill does; nearest sampling shows texel floor(u) there and one texel further per pixel.
    const double cx = std::ceil(std::min(p0.x, p2.x) - 0.5f) + 0.5 - p0.x;
    const double cy = std::ceil(std::min(p0.y, p2.y) - 0.5f) + 0.5 - p0.y;
    const double u = t0.x * texW + dudx * cx + dudy * cy;
    const double v = t0.y * texH + dvdx * cx + dvdy * cy;
    // Moving the quad by (frac - 1/2) texel steps puts every pixel centre on the centre of the
    // texel it showed; the pixels covered stay the same (those whose texel lies in the quad).
    const float dx = static_cast<float>((u - std::floor(u) - 0.5) * (dudx > 0 ? 1.0 : -1.0));
    const float dy = static_cast<float>((v - std::floor(v) - 0.5) * (dvdy > 0 ? 1.0 : -1.0));
    for (int i = 0; i < 4; ++i) {
        q[i].position.x += dx;
        q[i].position.y += dy;
    }
    return true;
}

void alignOneToOneQuads(const Renderer& drawList, std::vector<RenderVertex>& aligned) {
    aligned = drawList.vertices();
    const int* indices = drawList.indices().data();
    for (const RenderBatch& batch : drawList.batches()) {
        if (batch.texture == nullptr) continue;
        const int* q = indices + batch.firstIndex;
        for (uint32_t i = 0; i + 6 <= batch.indexCount; i += 6, q += 6) {
            if (q[3] == q[0] && q[4] == q[2] && q[1] == q[0] + 1 && q[2] == q[0] + 2 && q[5] == q[0] + 3)
                alignOneToOneQuad(aligned.data() + batch.firstVertex + q[0], batch.texture->getPixelsWide(),
                                  batch.texture->getPixelsHigh());
        }
    }
}

} // namespace engine
