#pragma once
// Shapes and small pictograms, each drawn centred on (cx, cy) within a square of side size.
// The colour shape cues give every brick colour its own silhouette, so players who cannot tell
// two colours apart can still match bricks by shape.

#include "Draw.h"

#include <cairo.h>

namespace assetgen {

// The silhouettes of the brick colours, in colour order 0..7.
enum class CueShape { Circle,
                      Heart,
                      Star,
                      Diamond,
                      Triangle,
                      Square,
                      Plus,
                      Crescent };

// Adds the cue silhouette to the current path.
void cuePath(cairo_t* cr, CueShape shape, double cx, double cy, double size);
void starPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double turn = 0);
void heartPath(cairo_t* cr, double cx, double cy, double size);

// Pictograms, filled with the colour given (outlines and details are darker shades).
void drawPlay(cairo_t* cr, double cx, double cy, double size, const Rgb& color);
void drawPauseBars(cairo_t* cr, double cx, double cy, double size, const Rgb& color);
void drawHouse(cairo_t* cr, double cx, double cy, double size, const Rgb& color);
void drawRestartArrow(cairo_t* cr, double cx, double cy, double size, const Rgb& color);
void drawRefreshArrows(cairo_t* cr, double cx, double cy, double size, const Rgb& color);
void drawTrophy(cairo_t* cr, double cx, double cy, double size);
void drawBolt(cairo_t* cr, double cx, double cy, double size, const Rgb& color);
void drawNote(cairo_t* cr, double cx, double cy, double size, const Rgb& color);
void drawVideo(cairo_t* cr, double cx, double cy, double size, const Rgb& color);
void drawPerson(cairo_t* cr, double cx, double cy, double size, const Rgb& color);
void drawDice(cairo_t* cr, double cx, double cy, double size);

// Full-colour objects.
void drawCoin(cairo_t* cr, double cx, double cy, double size);
void drawBomb(cairo_t* cr, double cx, double cy, double size);
void drawGift(cairo_t* cr, double cx, double cy, double size, double lidLift = 0);
void drawFinger(cairo_t* cr, double cx, double cy, double size);
void drawHeart(cairo_t* cr, double cx, double cy, double size, const Rgb& color);
// A four-pointed twinkle.
void drawSparkle(cairo_t* cr, double cx, double cy, double size, const Rgb& color, double alpha);
// A double-headed arrow, horizontal or vertical.
void drawDoubleArrow(cairo_t* cr, double cx, double cy, double length, double thickness,
                     bool vertical, const Rgb& color);

} // namespace assetgen
