#pragma once
// Fully transparent pixels next to visible ones take the colour of those neighbours (alpha stays
// 0). Filtering mixes a texel with its neighbours by straight alpha; a clear pixel that stores
// black would darken the rim of every scaled or turned sprite, so textures carry this colour in
// their clear border. Pixels further out stay as they are: filtering reaches one texel only.

namespace engine {

class Image;

void bleedEdgeColours(Image& image);

} // namespace engine
