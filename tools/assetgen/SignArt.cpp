// Cell-type signs, laid over the middle of a brick and scaled with it. Small signs sit on a dark
// round badge so they read on every brick colour; ice and white cover the whole brick.

#include "ArtCatalog.h"
#include "Palette.h"

#include <cmath>

namespace assetgen {
namespace {

// Side of the square badges in pixels; the badge centre and the symbols placed on it are derived
// from it.
constexpr int kSign = 60;

// Every part must stay inside the 60 pixel square. The disc has radius 27 around 30, and its 3
// pixel rim adds 1.5, so it ends 1.5 pixels from the edge. The shadow, radius 28 and shifted down
// 1.5, reaches y 59.5.
Picture badge(const Rgb& rim) {
    Picture picture(kSign, kSign);
    cairo_t* cr = picture.cr();
    const double c = kSign / 2.0;
    cairo_arc(cr, c, c + 1.5, c - 2, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
    cairo_fill(cr);
    cairo_arc(cr, c, c, c - 3, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 0.1, 0.1, 0.16, 0.78);
    // Keeps the circle's path after filling, so the rim is stroked along exactly the same outline.
    cairo_fill_preserve(cr);
    setColor(cr, rim, 0.95);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    return picture;
}

Picture arrowSign(bool vertical) {
    // The line signs are longer than a badge: an arrow across the brick's short or long side.
    const int w = vertical ? 44 : 96;
    const int h = vertical ? 72 : 44;
    Picture picture(w, h);
    cairo_t* cr = picture.cr();
    roundedRectPath(cr, 1, 1, w - 2, h - 2, 20);
    cairo_set_source_rgba(cr, 0.1, 0.1, 0.16, 0.7);
    cairo_fill_preserve(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.9);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    // The arrow follows the sign's long side less 14: 72 - 14 = 58 when vertical, 96 - 14 = 82
    // when horizontal.
    drawDoubleArrow(cr, w / 2.0, h / 2.0, (vertical ? h : w) - 14, 12, vertical, Rgb{1, 1, 1});
    return picture;
}

Picture iceCover() {
    Picture picture(kBrickWidth, kBrickHeight);
    cairo_t* cr = picture.cr();
    roundedRectPath(cr, 2, 2, kBrickWidth - 4, kBrickHeight - 4, 14);
    // The gradient runs from corner to corner and is thinnest halfway, at alpha 0.45 against about
    // 0.7 at the ends, so the brick's colour shows through the ice.
    cairo_pattern_t* frost = cairo_pattern_create_linear(0, 0, kBrickWidth, kBrickHeight);
    cairo_pattern_add_color_stop_rgba(frost, 0, 0.85, 0.97, 1, 0.72);
    cairo_pattern_add_color_stop_rgba(frost, 0.5, 0.7, 0.9, 1, 0.45);
    cairo_pattern_add_color_stop_rgba(frost, 1, 0.85, 0.97, 1, 0.7);
    cairo_set_source(cr, frost);
    cairo_fill_preserve(cr);
    // The context holds its own reference to the pattern as its source, so this only gives up the
    // local one; without it the pattern would leak.
    cairo_pattern_destroy(frost);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.95);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    // Cracks and a snowflake in the middle.
    cairo_set_source_rgba(cr, 1, 1, 1, 0.8);
    cairo_set_line_width(cr, 1.5);
    // Each entry is one segment as x1, y1, x2, y2. The first two share the point 34, 30 and the
    // next two share 106, 48, which makes two bent cracks; the last two entries are single lines.
    const double cracks[][4] = {{8, 14, 34, 30}, {34, 30, 30, 52}, {132, 62, 106, 48}, {106, 48, 112, 24}, {20, 70, 44, 58}, {120, 10, 98, 22}};
    for (const auto& c : cracks) {
        cairo_move_to(cr, c[0], c[1]);
        cairo_line_to(cr, c[2], c[3]);
    }
    cairo_stroke(cr);
    const double cx = kBrickWidth / 2.0, cy = kBrickHeight / 2.0;
    cairo_set_line_width(cr, 3.5);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_source_rgba(cr, 0.25, 0.55, 0.85, 0.9);
    // Six arms stand 60 degrees apart, each 20 long, with two barbs of length 6 leaving it 12 from
    // the centre, 0.8 radians to either side. All lines go into one path and one stroke, so the
    // translucent blue does not grow darker where the arms cross in the middle.
    for (int i = 0; i < 6; ++i) {
        const double a = i * M_PI / 3;
        const double ex = cx + 20 * std::cos(a), ey = cy + 20 * std::sin(a);
        cairo_move_to(cr, cx, cy);
        cairo_line_to(cr, ex, ey);
        const double bx = cx + 12 * std::cos(a), by = cy + 12 * std::sin(a);
        cairo_move_to(cr, bx, by);
        cairo_line_to(cr, bx + 6 * std::cos(a + 0.8), by + 6 * std::sin(a + 0.8));
        cairo_move_to(cr, bx, by);
        cairo_line_to(cr, bx + 6 * std::cos(a - 0.8), by + 6 * std::sin(a - 0.8));
    }
    cairo_stroke(cr);
    return picture;
}

Picture whiteCover() {
    // A white cell never matches by colour: it shows as a blank white slab with a stop ring.
    Picture picture(kBrickWidth, kBrickHeight);
    cairo_t* cr = picture.cr();
    glossyPanel(cr, 1, 1, kBrickWidth - 2, kBrickHeight - 2, 14, Rgb{0.98, 0.98, 1.0});
    // A dashed inner rim sets it apart from the light grey bricks.
    roundedRectPath(cr, 8, 7, kBrickWidth - 16, kBrickHeight - 20, 9);
    const double dashes[] = {7, 5};
    cairo_set_dash(cr, dashes, 2, 0);
    cairo_set_line_width(cr, 2.5);
    cairo_set_source_rgba(cr, 0.55, 0.6, 0.75, 0.9);
    cairo_stroke(cr);
    // The dash pattern stays in the context until it is cleared; left on, it would break up the
    // ring and the slash below.
    cairo_set_dash(cr, nullptr, 0, 0);
    const double cx = kBrickWidth / 2.0, cy = 36;
    cairo_set_line_width(cr, 5);
    cairo_set_source_rgba(cr, 0.62, 0.64, 0.7, 0.9);
    cairo_arc(cr, cx, cy, 17, 0, 2 * M_PI);
    cairo_stroke(cr);
    // The slash ends 12 across and 12 up or down from the centre, about 16.97 away, so it just
    // meets the ring of radius 17.
    cairo_move_to(cr, cx - 12, cy + 12);
    cairo_line_to(cr, cx + 12, cy - 12);
    cairo_stroke(cr);
    return picture;
}

Picture lifeLine() {
    // Nine-sliced across the window: a bright red core with a glow, caps at both ends.
    Picture picture(48, 16);
    cairo_t* cr = picture.cr();
    // Four translucent shapes shrink towards the core and add up to a glow. The first, grow 8,
    // covers x 0 to 48 and y 2 to 14; the last, grow 2, covers x 3 to 45 and y 5 to 11. Where all
    // four overlap the opacity is 1 - 0.84^4, about 0.5.
    for (int i = 0; i < 4; ++i) {
        const double grow = 8 - i * 2;
        roundedRectPath(cr, 4 - grow / 2, 8 - 2 - grow / 2, 40 + grow, 4 + grow, 2 + grow / 2);
        cairo_set_source_rgba(cr, 1, 0.15, 0.1, 0.16);
        cairo_fill(cr);
    }
    roundedRectPath(cr, 4, 6, 40, 4, 2);
    cairo_set_source_rgba(cr, 1, 0.55, 0.5, 1);
    cairo_fill(cr);
    return picture;
}

} // namespace

// Each symbol is drawn on its finished badge, because later drawing covers earlier drawing. The
// picture is then moved into the catalog, so nothing may be drawn through its context after the
// add call.
void drawSigns(ArtCatalog& catalog) {
    {
        Picture coin = badge(Rgb::bytes(255, 205, 60));
        drawCoin(coin.cr(), kSign / 2.0, kSign / 2.0, 42);
        catalog.add("ui_coin.png", Sheet::Atlas, std::move(coin));
    }
    {
        Picture bomb = badge(Rgb::bytes(255, 120, 60));
        drawBomb(bomb.cr(), kSign / 2.0 - 1, kSign / 2.0 + 1, 44);
        catalog.add("ui_bomb.png", Sheet::Atlas, std::move(bomb));
    }
    {
        Picture random = badge(Rgb::bytes(190, 140, 255));
        drawDice(random.cr(), kSign / 2.0, kSign / 2.0, 38);
        catalog.add("ui_random.png", Sheet::Atlas, std::move(random));
    }
    {
        Picture life = badge(Rgb::bytes(90, 230, 120));
        drawHeart(life.cr(), kSign / 2.0, kSign / 2.0 + 1, 34, Rgb::bytes(255, 60, 90));
        cairo_t* cr = life.cr();
        cairo_set_source_rgb(cr, 1, 1, 1);
        // The two bars form a white plus centred on the badge, covering 22 to 38 along each axis.
        // Both rectangles run in the same direction, so cairo's default winding rule keeps their
        // overlap filled.
        cairo_rectangle(cr, kSign / 2.0 - 2.5, kSign / 2.0 - 8, 5, 16);
        cairo_rectangle(cr, kSign / 2.0 - 8, kSign / 2.0 - 2.5, 16, 5);
        cairo_fill(cr);
        catalog.add("ui_life.png", Sheet::Atlas, std::move(life));
    }
    catalog.add("ui_v.png", Sheet::Atlas, arrowSign(true));
    catalog.add("ui_h.png", Sheet::Atlas, arrowSign(false));
    catalog.add("ui_ice.png", Sheet::Atlas, iceCover());
    catalog.add("ui_white.png", Sheet::Atlas, whiteCover());
    catalog.add("ui_active_red.png", Sheet::Atlas, lifeLine());
}

} // namespace assetgen
