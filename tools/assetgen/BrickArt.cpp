// Brick bodies: a glossy rounded slab in the colour with two embossed cue pips, one at each end,
// so the cue stays visible when a sign covers the middle of a special cell.
//
// The shoot brick is the same slab, lit brighter with a white rim. Its main use is the bar along
// the bottom of the playing screen, where it is stretched to 1.5 screens wide and half its
// height; the player reads the next colour there. So its cues are drawn pre-squeezed by that
// stretch, one under the middle of each column, and come out as regular shapes on the bar.

#include "ArtCatalog.h"
#include "Palette.h"

#include <string>

namespace assetgen {
namespace {

void drawCue(cairo_t* cr, CueShape cue, double cx, double cy, double size, const Rgb& body) {
    // Embossed: a dark copy a little lower, then the light shape.
    cairo_save(cr);
    cuePath(cr, cue, cx, cy + size * 0.07, size);
    setColor(cr, body.shade(-0.55), 0.55);
    cairo_fill(cr);
    cuePath(cr, cue, cx, cy, size);
    setColor(cr, body.shade(0.78), 0.95);
    cairo_fill_preserve(cr);
    setColor(cr, body.shade(-0.35), 0.6);
    cairo_set_line_width(cr, size * 0.06);
    cairo_stroke(cr);
    cairo_restore(cr);
}

Picture brickBody(const BrickColor& color) {
    Picture picture(kBrickWidth, kBrickHeight);
    cairo_t* cr = picture.cr();
    glossyPanel(cr, 1, 1, kBrickWidth - 2, kBrickHeight - 2, 14, color.body);
    drawCue(cr, color.cue, 27, 36, 26, color.body);
    drawCue(cr, color.cue, kBrickWidth - 27, 36, 26, color.body);
    return picture;
}

// The bar: 540 x 1.5 points wide from 140, 40 points tall from 80, centred on the screen.
constexpr double kBarStretchX = 540 * 1.5 / kBrickWidth;
constexpr double kBarStretchY = 40.0 / kBrickHeight;

Picture shootBrick(const BrickColor& color) {
    Picture picture(kBrickWidth, kBrickHeight);
    cairo_t* cr = picture.cr();
    const Rgb lit = color.body.shade(0.12);
    glossyPanel(cr, 1, 1, kBrickWidth - 2, kBrickHeight - 2, 16, lit);
    roundedRectPath(cr, 4, 4, kBrickWidth - 8, kBrickHeight - 10, 13);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.85);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    // Column centres of the four-column grid (10-point edges and gaps, 122.5-point bricks).
    for (int column = 0; column < 4; ++column) {
        const double screenX = 10 + 122.5 / 2 + column * 132.5;
        const double x = kBrickWidth / 2.0 + (screenX - 270) / kBarStretchX;
        cairo_save(cr);
        cairo_translate(cr, x, 36);
        cairo_scale(cr, 1 / kBarStretchX, 1 / kBarStretchY);
        cuePath(cr, color.cue, 0, 2, 30);
        setColor(cr, lit.shade(-0.55), 0.55);
        cairo_fill(cr);
        cuePath(cr, color.cue, 0, 0, 30);
        setColor(cr, lit.shade(0.8), 0.95);
        cairo_fill(cr);
        cairo_restore(cr);
    }
    return picture;
}

} // namespace

void drawBricks(ArtCatalog& catalog) {
    for (int i = 0; i < kBrickColorCount; ++i) {
        const std::string body = "color_" + std::to_string(i) + ".png";
        const std::string shoot = "color_shoot_" + std::to_string(i) + ".png";
        // Loose copies too: the motion streak loads the body picture by file name.
        catalog.add(body, Sheet::Atlas, brickBody(brickColor(i)), {"brick/" + body});
        catalog.add(shoot, Sheet::Atlas, shootBrick(brickColor(i)), {"brick/" + shoot});
    }
}

} // namespace assetgen
