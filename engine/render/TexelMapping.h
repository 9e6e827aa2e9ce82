#pragma once
// How a drawn quad maps texels to target pixels, shared by both drawing paths so that they agree
// on where a sprite is drawn 1:1 and which texel each of its pixels shows.
//
// Our rasteriser samples a 1:1 sprite nearest (text and pixel art stay crisp, also at a
// fractional position) and filters every other one; the window's renderer filters every texture.
// alignOneToOneQuad moves a 1:1 quad by less than half a pixel so that each pixel centre falls
// on the centre of the texel nearest sampling picks: filtering then shows exactly that texel, and
// the same pixels are covered. (Texture coordinates stay: the window library refuses any outside
// 0..1.)

#include "engine/render/RenderVertex.h"

#include <vector>

namespace engine {

class Renderer;

// Whether one texel step per pixel step along the axes, given the texel steps per pixel step in
// x and y (flips and quarter turns included).
bool isOneToOne(double dudx, double dvdx, double dudy, double dvdy);

// A screen-aligned quad (renderer corner order, positions in target pixels, one texel per pixel,
// not turned) is moved by less than half a pixel along each axis, as described above.
// Returns false and leaves the quad as it is for any other quad.
bool alignOneToOneQuad(RenderVertex quad[4], int textureWidth, int textureHeight);

// The draw list's vertices, copied into aligned, with every textured quad drawn 1:1 aligned as
// above: what a filtering graphics library is handed so that it shows our rasteriser's texels.
void alignOneToOneQuads(const Renderer& drawList, std::vector<RenderVertex>& aligned);

} // namespace engine
