/*
 * Turns shapes, shading and text into cairo calls on a context the caller owns. roundedRectPath
 * only adds to the current path, and fillVertical or fillRounded then paints and clears it, so the
 * path must be laid before the fill. setColor and fillVertical leave their source set on the
 * context, while the shadow, panel, text and glow helpers wrap their work in save and restore.
 * Cairo's save does not cover the path, so those helpers expect none to be pending.
 */
#include "Draw.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

// A negative amount is negated to become the weight of black: shade(-0.45) turns a component of
// 0.8 into 0.8 - 0.8 * 0.45 = 0.44.
Rgb Rgb::shade(double amount) const {
    if (amount >= 0) return mix(Rgb{1, 1, 1}, amount);
    return mix(Rgb{0, 0, 0}, -amount);
}

// t = 0 gives this colour and t = 1 the other; t is not clamped, so values outside 0..1 overshoot.
Rgb Rgb::mix(const Rgb& other, double t) const {
    return {r + (other.r - r) * t, g + (other.g - g) * t, b + (other.b - b) * t};
}

void setColor(cairo_t* cr, const Rgb& color, double alpha) {
    cairo_set_source_rgba(cr, color.r, color.g, color.b, alpha);
}

void roundedRectPath(cairo_t* cr, double x, double y, double w, double h, double radius) {
    // Capping at half the shorter side keeps the corner arcs from overlapping: 10 x 40 with radius
    // 8 gets 5.
    const double r = std::min({radius, w / 2, h / 2});
    // Without a new sub-path the first arc would be joined by a line to whatever point the path
    // ended on.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void fillVertical(cairo_t* cr, double y0, double y1, const Rgb& top, const Rgb& bottom, double alpha) {
    cairo_pattern_t* gradient = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgba(gradient, 0, top.r, top.g, top.b, alpha);
    cairo_pattern_add_color_stop_rgba(gradient, 1, bottom.r, bottom.g, bottom.b, alpha);
    cairo_set_source(cr, gradient);
    cairo_fill(cr);
    // The context holds its own reference to the gradient, so this only gives up ours.
    cairo_pattern_destroy(gradient);
}

void fillRounded(cairo_t* cr, const Rgb& color, double lineWidth) {
    cairo_save(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, lineWidth);
    setColor(cr, color);
    cairo_stroke_preserve(cr);
    cairo_fill(cr);
    cairo_restore(cr);
}

void softShadow(cairo_t* cr, double x, double y, double w, double h, double radius, double spread,
                double alpha) {
    cairo_save(cr);
    const int layers = 4;
    for (int i = layers; i >= 1; --i) {
        // Widest layer first. With spread 8 the layers grow by 8, 6, 4 and 2 pixels; they overlap
        // in the middle, which makes the shadow darkest there and faint at its edge.
        const double grow = spread * i / layers;
        roundedRectPath(cr, x - grow / 2, y - grow / 2 + spread / 2, w + grow, h + grow, radius + grow / 2);
        cairo_set_source_rgba(cr, 0, 0, 0, alpha / layers);
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

void glossyPanel(cairo_t* cr, double x, double y, double w, double h, double radius, const Rgb& base,
                 bool pressed) {
    cairo_save(cr);
    const double rim = std::max(2.0, std::min(w, h) * 0.06);
    // Rim: the darker outline and the bottom edge that makes the panel look raised.
    roundedRectPath(cr, x, y, w, h, radius);
    setColor(cr, base.shade(-0.45));
    cairo_fill(cr);
    // Height of the dark strip left showing below the body. With a rim of 3 it is 4.2 pixels
    // raised and 1.2 pressed, so a pressed panel seems to sink.
    const double lift = pressed ? rim * 0.4 : rim * 1.4;
    roundedRectPath(cr, x + rim * 0.6, y + rim * 0.6, w - rim * 1.2, h - rim * 0.6 - lift, radius - rim * 0.5);
    if (pressed) {
        fillVertical(cr, y, y + h, base.shade(-0.22), base.shade(-0.08));
    } else {
        fillVertical(cr, y, y + h, base.shade(0.22), base.shade(-0.12));
    }
    // Shine: a light band over the upper part, fading downwards.
    const double bandH = (h - lift) * (pressed ? 0.32 : 0.45);
    // The radius is kept at 1 or more because subtracting the rim could make it negative on panels
    // with small corners.
    roundedRectPath(cr, x + rim * 1.6, y + rim * 1.2, w - rim * 3.2, bandH, std::max(1.0, radius - rim * 1.2));
    cairo_pattern_t* shine = cairo_pattern_create_linear(0, y + rim, 0, y + rim + bandH);
    cairo_pattern_add_color_stop_rgba(shine, 0, 1, 1, 1, pressed ? 0.18 : 0.42);
    cairo_pattern_add_color_stop_rgba(shine, 1, 1, 1, 1, 0.04);
    cairo_set_source(cr, shine);
    cairo_fill(cr);
    cairo_pattern_destroy(shine);
    cairo_restore(cr);
}

// Measuring and drawing both pick the font here, so their extents agree. It changes the context,
// so callers save first.
static void selectFont(cairo_t* cr, double size) {
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, size);
}

double textWidth(cairo_t* cr, const std::string& text, double size) {
    cairo_save(cr);
    selectFont(cr, size);
    cairo_text_extents_t extents;
    cairo_text_extents(cr, text.c_str(), &extents);
    cairo_restore(cr);
    return extents.width;
}

void drawText(cairo_t* cr, const std::string& text, double cx, double cy, const TextStyle& style) {
    cairo_save(cr);
    selectFont(cr, style.size);
    cairo_text_extents_t extents;
    cairo_text_extents(cr, text.c_str(), &extents);
    // The bearing is the offset from the pen to the ink. With width 40, bearing 2 and cx 100 the
    // pen starts at 78, and the ink covers 80 to 120.
    const double x = cx - extents.width / 2 - extents.x_bearing;
    const double y = cy - extents.height / 2 - extents.y_bearing;
    if (style.shadow) {
        cairo_move_to(cr, x, y + std::max(2.0, style.size * 0.06));
        cairo_text_path(cr, text.c_str());
        cairo_set_source_rgba(cr, 0, 0, 0, 0.35 * style.alpha);
        cairo_fill(cr);
    }
    cairo_move_to(cr, x, y);
    cairo_text_path(cr, text.c_str());
    if (style.outline > 0) {
        setColor(cr, style.outlineColor, style.alpha);
        // A stroke is centred on the path and the fill hides its inner half, so doubling the width
        // leaves the requested pixels visible outside.
        cairo_set_line_width(cr, style.outline * 2);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke_preserve(cr);
    }
    setColor(cr, style.color, style.alpha);
    cairo_fill(cr);
    cairo_restore(cr);
}

void glow(cairo_t* cr, double cx, double cy, double radius, const Rgb& color, double alpha) {
    if (radius <= 0 || alpha <= 0) return;
    cairo_save(cr);
    cairo_pattern_t* gradient = cairo_pattern_create_radial(cx, cy, 0, cx, cy, radius);
    cairo_pattern_add_color_stop_rgba(gradient, 0, color.r, color.g, color.b, alpha);
    // This middle stop lies below a straight fade (0.45 instead of 0.55 of alpha), so the glow
    // drops quickly near the centre and trails off softly.
    cairo_pattern_add_color_stop_rgba(gradient, 0.45, color.r, color.g, color.b, alpha * 0.45);
    cairo_pattern_add_color_stop_rgba(gradient, 1, color.r, color.g, color.b, 0);
    cairo_set_source(cr, gradient);
    cairo_arc(cr, cx, cy, radius, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(gradient);
    cairo_restore(cr);
}

} // namespace assetgen
