// Backgrounds and bars of whole screens: the welcome screen's backdrop (the launch screen's
// night-blue gradient, with a soft light behind the logo instead of a hard band), the playing
// screen's top bar, the trail of a flying brick, the badge of the skill's use count and the two
// row panels of the rank board.

#include "ArtCatalog.h"
#include "Palette.h"

#include <cmath>
#include <string>

namespace assetgen {
namespace {

const Rgb kNightTop = Rgb::bytes(36, 42, 80);
const Rgb kNightBottom = Rgb::bytes(18, 20, 36);

Picture welcomeBackground() {
    const int w = 540, h = 960;
    Picture picture(w, h);
    cairo_t* cr = picture.cr();
    cairo_rectangle(cr, 0, 0, w, h);
    fillVertical(cr, 0, h, kNightTop, kNightBottom);
    // A light behind the logo (its centre 150 points below the top) and a fainter one behind
    // the play button, so the screen has depth without edges.
    glow(cr, w / 2.0, 150, 330, Rgb::bytes(90, 120, 255), 0.38);
    glow(cr, w / 2.0, 540, 260, Rgb::bytes(70, 90, 200), 0.18);
    return picture;
}

// The top bar of the playing screen: the strip's own dark blue, a lit edge along its bottom and
// a short shadow below it, so bricks slide out from under it rather than show through it.
Picture topBar() {
    const int w = 540, bar = 80, shadow = 10;
    Picture picture(w, bar + shadow);
    cairo_t* cr = picture.cr();
    cairo_rectangle(cr, 0, 0, w, bar);
    fillVertical(cr, 0, bar, Rgb::bytes(40, 48, 92), Rgb::bytes(22, 26, 50));
    cairo_rectangle(cr, 0, bar - 3, w, 3);
    setColor(cr, Rgb::bytes(110, 140, 255), 0.9);
    cairo_fill(cr);
    cairo_pattern_t* fade = cairo_pattern_create_linear(0, bar, 0, bar + shadow);
    cairo_pattern_add_color_stop_rgba(fade, 0, 0, 0, 0, 0.55);
    cairo_pattern_add_color_stop_rgba(fade, 1, 0, 0, 0, 0);
    cairo_rectangle(cr, 0, bar, w, shadow);
    cairo_set_source(cr, fade);
    cairo_fill(cr);
    cairo_pattern_destroy(fade);
    return picture;
}

// The trail a shot brick leaves up its column: a soft band of its colour that fades towards
// the ends. It carries no cue shapes, since the trail is stretched far along its length.
Picture brickTrail(const BrickColor& color) {
    const int w = 64, h = 128;
    Picture picture(w, h);
    cairo_t* cr = picture.cr();
    cairo_pattern_t* across = cairo_pattern_create_linear(0, 0, w, 0);
    const Rgb lit = color.body.shade(0.25);
    cairo_pattern_add_color_stop_rgba(across, 0.0, lit.r, lit.g, lit.b, 0.0);
    cairo_pattern_add_color_stop_rgba(across, 0.3, lit.r, lit.g, lit.b, 0.75);
    cairo_pattern_add_color_stop_rgba(across, 0.5, 1, 1, 1, 0.9);
    cairo_pattern_add_color_stop_rgba(across, 0.7, lit.r, lit.g, lit.b, 0.75);
    cairo_pattern_add_color_stop_rgba(across, 1.0, lit.r, lit.g, lit.b, 0.0);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_set_source(cr, across);
    cairo_fill(cr);
    cairo_pattern_destroy(across);
    return picture;
}

// A rounded pill, nine-sliced by the code behind small counters.
Picture pill(const Rgb& fill, const Rgb& border) {
    const int w = 48, h = 22;
    Picture picture(w, h);
    cairo_t* cr = picture.cr();
    roundedRectPath(cr, 1.5, 1.5, w - 3, h - 3, (h - 3) / 2.0);
    fillVertical(cr, 0, h, fill.shade(0.1), fill.shade(-0.1), 0.92);
    roundedRectPath(cr, 1.5, 1.5, w - 3, h - 3, (h - 3) / 2.0);
    setColor(cr, border);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    return picture;
}

// A rank board row: a glossy panel with a lit top edge, nine-sliced to the row's size (corners
// of 24 points stay unscaled, the middle is plain colour, so any width stays clean).
Picture rankRow(const Rgb& base) {
    const int w = 64, h = 64;
    Picture picture(w, h);
    cairo_t* cr = picture.cr();
    roundedRectPath(cr, 2, 2, w - 4, h - 4, 18);
    fillVertical(cr, 0, h, base.shade(0.18), base.shade(-0.12), 0.95);
    roundedRectPath(cr, 2, 2, w - 4, h - 4, 18);
    setColor(cr, base.shade(0.55));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    cairo_rectangle(cr, 20, 5, w - 40, 2);
    setColor(cr, Rgb{1, 1, 1}, 0.35);
    cairo_fill(cr);
    return picture;
}

} // namespace

void drawScreens(ArtCatalog& catalog) {
    catalog.add("welcome_bg.png", Sheet::Loose, welcomeBackground(), {"res/welcome_bg.png"});
    catalog.add("topbar.png", Sheet::Atlas, topBar());
    for (int i = 0; i < kBrickColorCount; ++i) {
        const std::string trail = "trail_" + std::to_string(i) + ".png";
        // Loose: the motion streak loads its picture by file name.
        catalog.add(trail, Sheet::Loose, brickTrail(brickColor(i)), {"brick/" + trail});
    }
    catalog.add("pill_dark.png", Sheet::Atlas, pill(Rgb::bytes(24, 28, 52), Rgb::bytes(150, 170, 255)));
    // The player's own row (fixed below the list) and the player's row inside the list.
    catalog.add("rankrow_own.png", Sheet::Atlas, rankRow(Rgb::bytes(40, 150, 180)));
    catalog.add("rankrow_lit.png", Sheet::Atlas, rankRow(Rgb::bytes(200, 70, 140)));
}

} // namespace assetgen
