/*
 * Draws symbols as vector shapes around a centre point, with measures mostly given as fractions of
 * half the size so they scale together. The path functions only add an outline for the caller to
 * fill or stroke, while the draw functions paint it and restore the cairo state afterwards.
 * Several draw functions add to the current path without clearing it first, so they expect it to
 * be empty. Y grows downwards, so a negative offset is up and rising angles turn clockwise. Later
 * shapes cover earlier ones, which makes the order of the fills part of each picture.
 */
#include "Icons.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

// Walks round 2 * points corners, alternating between the outer and inner radius, starting
// straight up. With 5 points the step is 36 degrees: an outer corner at -90, an inner one at -54,
// and so on. turn is in radians and rotates the star clockwise.
void starPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double turn) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < points * 2; ++i) {
        const double radius = (i % 2 == 0) ? outer : inner;
        const double angle = -M_PI / 2 + turn + i * M_PI / points;
        const double x = cx + radius * std::cos(angle);
        const double y = cy + radius * std::sin(angle);
        if (i == 0) cairo_move_to(cr, x, y);
        else cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
}

// Runs from the bottom tip up the left lobe to the notch, then back down the right one. The second
// curve is the first mirrored in cx with its control points in reverse order, so a change to one
// must be made in both.
void heartPath(cairo_t* cr, double cx, double cy, double size) {
    const double s = size / 2;
    cairo_new_sub_path(cr);
    cairo_move_to(cr, cx, cy + s * 0.95);
    cairo_curve_to(cr, cx - s * 1.25, cy + s * 0.05, cx - s * 0.85, cy - s * 1.05, cx, cy - s * 0.45);
    cairo_curve_to(cr, cx + s * 0.85, cy - s * 1.05, cx + s * 1.25, cy + s * 0.05, cx, cy + s * 0.95);
    cairo_close_path(cr);
}

// Leaves one closed outline on the path for each shape and sets neither colour nor line style, so
// the caller can both fill and stroke it.
void cuePath(cairo_t* cr, CueShape shape, double cx, double cy, double size) {
    const double s = size / 2;
    switch (shape) {
    case CueShape::Circle:
        cairo_new_sub_path(cr);
        cairo_arc(cr, cx, cy, s * 0.82, 0, 2 * M_PI);
        break;
    case CueShape::Heart:
        heartPath(cr, cx, cy + s * 0.05, size * 0.95);
        break;
    case CueShape::Star:
        // A five-pointed star reaches its full radius upwards but only 0.81 of it downwards.
        // Moving it down by 0.08 s makes the reach 0.92 s above and 0.89 s below the centre.
        starPath(cr, cx, cy + s * 0.08, s * 1.0, s * 0.45, 5);
        break;
    case CueShape::Diamond:
        cairo_new_sub_path(cr);
        cairo_move_to(cr, cx, cy - s);
        cairo_line_to(cr, cx + s * 0.72, cy);
        cairo_line_to(cr, cx, cy + s);
        cairo_line_to(cr, cx - s * 0.72, cy);
        cairo_close_path(cr);
        break;
    case CueShape::Triangle:
        cairo_new_sub_path(cr);
        cairo_move_to(cr, cx, cy - s * 0.9);
        cairo_line_to(cr, cx + s * 0.95, cy + s * 0.78);
        cairo_line_to(cr, cx - s * 0.95, cy + s * 0.78);
        cairo_close_path(cr);
        break;
    case CueShape::Square:
        roundedRectPath(cr, cx - s * 0.72, cy - s * 0.72, s * 1.44, s * 1.44, s * 0.18);
        break;
    case CueShape::Plus: {
        // a is how far an arm reaches and b is half its thickness; the twelve corners then go
        // clockwise from the upper arm's top left.
        const double a = s * 0.95, b = s * 0.34;
        cairo_new_sub_path(cr);
        cairo_move_to(cr, cx - b, cy - a);
        cairo_line_to(cr, cx + b, cy - a);
        cairo_line_to(cr, cx + b, cy - b);
        cairo_line_to(cr, cx + a, cy - b);
        cairo_line_to(cr, cx + a, cy + b);
        cairo_line_to(cr, cx + b, cy + b);
        cairo_line_to(cr, cx + b, cy + a);
        cairo_line_to(cr, cx - b, cy + a);
        cairo_line_to(cr, cx - b, cy + b);
        cairo_line_to(cr, cx - a, cy + b);
        cairo_line_to(cr, cx - a, cy - b);
        cairo_line_to(cr, cx - b, cy - b);
        cairo_close_path(cr);
        break;
    }
    case CueShape::Crescent: {
        // Outer disc minus an offset disc, traced as one outline so it fills cleanly.
        const double r = s * 0.88;
        const double ox = s * 0.42, r2 = s * 0.72;
        const double d = ox;
        // Distance from the outer centre to the line through the two points where the circles
        // cross. With s = 1 it is (0.7744 - 0.5184 + 0.1764) / 0.84 = 0.515.
        const double a = (r * r - r2 * r2 + d * d) / (2 * d);
        // Angle of the crossing points seen from the outer centre, about 54 degrees here. The cap
        // at 1 keeps acos within its domain.
        const double half = std::acos(std::min(1.0, a / r));
        cairo_new_sub_path(cr);
        // Goes the long way round through the left side, from the lower crossing to the upper one,
        // so the crescent opens to the right.
        cairo_arc(cr, cx, cy, r, half, 2 * M_PI - half);
        // The upper crossing measured from the inner circle's centre, so that the second arc
        // starts exactly where the first one ended.
        const double px = cx + r * std::cos(-half) - (cx + ox);
        const double py = cy + r * std::sin(-half) - cy;
        const double start = std::atan2(py, px);
        // The negative direction passes through the inner circle's left side and back to the lower
        // crossing, carving the hollow. A plain cairo_arc would bulge out to the right instead.
        cairo_arc_negative(cr, cx + ox, cy, r2, start, -start);
        cairo_close_path(cr);
        break;
    }
    }
}

void drawPlay(cairo_t* cr, double cx, double cy, double size, const Rgb& color) {
    const double s = size / 2;
    cairo_save(cr);
    cairo_move_to(cr, cx - s * 0.55, cy - s * 0.8);
    cairo_line_to(cr, cx + s * 0.85, cy);
    cairo_line_to(cr, cx - s * 0.55, cy + s * 0.8);
    cairo_close_path(cr);
    // The stroke adds 0.09 s all round and rounds the corners, so the triangle comes out slightly
    // larger than its points.
    fillRounded(cr, color, s * 0.18);
    cairo_restore(cr);
}

void drawPauseBars(cairo_t* cr, double cx, double cy, double size, const Rgb& color) {
    const double s = size / 2;
    cairo_save(cr);
    setColor(cr, color);
    roundedRectPath(cr, cx - s * 0.62, cy - s * 0.75, s * 0.44, s * 1.5, s * 0.12);
    // The bars cover -0.62 to -0.18 s and 0.18 to 0.62 s, mirrored about cx. roundedRectPath opens
    // its own sub-path, so one fill paints both.
    roundedRectPath(cr, cx + s * 0.18, cy - s * 0.75, s * 0.44, s * 1.5, s * 0.12);
    cairo_fill(cr);
    cairo_restore(cr);
}

void drawHouse(cairo_t* cr, double cx, double cy, double size, const Rgb& color) {
    const double s = size / 2;
    cairo_save(cr);
    cairo_move_to(cr, cx, cy - s * 0.85);
    cairo_line_to(cr, cx + s * 0.9, cy - s * 0.05);
    cairo_line_to(cr, cx - s * 0.9, cy - s * 0.05);
    cairo_close_path(cr);
    fillRounded(cr, color, s * 0.12);
    // fillRounded restored the previous source, so the colour has to be set again for the walls.
    setColor(cr, color);
    // The walls start 0.05 s above the roof's lower edge, and the overlap hides the seam.
    cairo_rectangle(cr, cx - s * 0.6, cy - s * 0.1, s * 1.2, s * 0.9);
    cairo_fill(cr);
    // Door.
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    roundedRectPath(cr, cx - s * 0.18, cy + s * 0.3, s * 0.36, s * 0.5, s * 0.08);
    cairo_fill(cr);
    cairo_restore(cr);
}

void drawRestartArrow(cairo_t* cr, double cx, double cy, double size, const Rgb& color) {
    const double s = size / 2;
    cairo_save(cr);
    setColor(cr, color);
    cairo_set_line_width(cr, s * 0.26);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // Sweeps 1.8 pi, or 324 degrees, and leaves a gap of 36 degrees near the top.
    cairo_arc(cr, cx, cy, s * 0.62, -M_PI * 0.35, M_PI * 1.45);
    cairo_stroke(cr);
    // The arrowhead is placed at the arc's starting point, so the radius 0.62 s and the angle
    // -0.35 pi must match the arc above.
    const double ax = cx + s * 0.62 * std::cos(-M_PI * 0.35);
    const double ay = cy + s * 0.62 * std::sin(-M_PI * 0.35);
    cairo_move_to(cr, ax + s * 0.42, ay - s * 0.05);
    cairo_line_to(cr, ax - s * 0.12, ay - s * 0.42);
    cairo_line_to(cr, ax - s * 0.05, ay + s * 0.3);
    cairo_close_path(cr);
    cairo_fill(cr);
    cairo_restore(cr);
}

void drawRefreshArrows(cairo_t* cr, double cx, double cy, double size, const Rgb& color) {
    const double s = size / 2;
    cairo_save(cr);
    setColor(cr, color);
    cairo_set_line_width(cr, s * 0.2);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // The second pass repeats the first, turned by half a circle. Each arc covers about 134
    // degrees, and the 0.8 radian left over gives its arrowhead room before the next arc begins.
    for (int half = 0; half < 2; ++half) {
        const double base = half * M_PI;
        cairo_arc(cr, cx, cy, s * 0.62, base + 0.25, base + M_PI - 0.55);
        cairo_stroke(cr);
        const double end = base + M_PI - 0.55;
        const double ex = cx + s * 0.62 * std::cos(end), ey = cy + s * 0.62 * std::sin(end);
        // (tx, ty) is the tangent at the arc's end and (nx, ny) points outwards from the centre.
        // The tip goes 0.36 s ahead along the first, and the base spreads 0.26 s to each side
        // along the second, wider than the 0.2 s stroke.
        const double tx = -std::sin(end), ty = std::cos(end); // direction of travel
        const double nx = std::cos(end), ny = std::sin(end);
        cairo_move_to(cr, ex + tx * s * 0.36, ey + ty * s * 0.36);
        cairo_line_to(cr, ex + nx * s * 0.26, ey + ny * s * 0.26);
        cairo_line_to(cr, ex - nx * s * 0.26, ey - ny * s * 0.26);
        cairo_close_path(cr);
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

void drawTrophy(cairo_t* cr, double cx, double cy, double size) {
    const double s = size / 2;
    const Rgb gold = Rgb::bytes(255, 200, 40);
    cairo_save(cr);
    cairo_set_line_width(cr, s * 0.14);
    setColor(cr, gold.shade(-0.2));
    // The handles come first so that the cup is painted over them. This one passes through the
    // left side of its circle.
    cairo_arc(cr, cx - s * 0.55, cy - s * 0.35, s * 0.3, M_PI * 0.5, M_PI * 1.5);
    cairo_stroke(cr);
    // Going backwards from 0.5 pi to -0.5 pi passes through the right side, mirroring the other
    // handle.
    cairo_arc_negative(cr, cx + s * 0.55, cy - s * 0.35, s * 0.3, M_PI * 0.5, -M_PI * 0.5);
    cairo_stroke(cr);
    cairo_move_to(cr, cx - s * 0.6, cy - s * 0.75);
    cairo_line_to(cr, cx + s * 0.6, cy - s * 0.75);
    // The outline goes down the right side and returns up the left with the same offsets negated;
    // keep the pairs equal or the cup turns lopsided.
    cairo_curve_to(cr, cx + s * 0.6, cy + s * 0.05, cx + s * 0.25, cy + s * 0.2, cx + s * 0.12, cy + s * 0.3);
    cairo_line_to(cr, cx + s * 0.12, cy + s * 0.5);
    cairo_line_to(cr, cx + s * 0.45, cy + s * 0.62);
    cairo_line_to(cr, cx + s * 0.45, cy + s * 0.85);
    cairo_line_to(cr, cx - s * 0.45, cy + s * 0.85);
    cairo_line_to(cr, cx - s * 0.45, cy + s * 0.62);
    cairo_line_to(cr, cx - s * 0.12, cy + s * 0.5);
    cairo_line_to(cr, cx - s * 0.12, cy + s * 0.3);
    cairo_curve_to(cr, cx - s * 0.25, cy + s * 0.2, cx - s * 0.6, cy + s * 0.05, cx - s * 0.6, cy - s * 0.75);
    cairo_close_path(cr);
    // The gradient spans the whole icon height while the cup fills only -0.75 to 0.85 s of it, so
    // neither end colour is fully reached.
    fillVertical(cr, cy - s, cy + s, gold.shade(0.3), gold.shade(-0.25));
    starPath(cr, cx, cy - s * 0.3, s * 0.25, s * 0.11, 5);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.85);
    cairo_fill(cr);
    cairo_restore(cr);
}

// Six corners form a zigzag, with the two near the middle making the notches. fillRounded softens
// the points and widens the bolt by 0.05 s all round.
void drawBolt(cairo_t* cr, double cx, double cy, double size, const Rgb& color) {
    const double s = size / 2;
    cairo_save(cr);
    cairo_move_to(cr, cx + s * 0.15, cy - s * 0.95);
    cairo_line_to(cr, cx - s * 0.55, cy + s * 0.1);
    cairo_line_to(cr, cx - s * 0.02, cy + s * 0.1);
    cairo_line_to(cr, cx - s * 0.2, cy + s * 0.95);
    cairo_line_to(cr, cx + s * 0.55, cy - s * 0.18);
    cairo_line_to(cr, cx + s * 0.03, cy - s * 0.18);
    cairo_close_path(cr);
    fillRounded(cr, color, s * 0.1);
    cairo_restore(cr);
}

void drawNote(cairo_t* cr, double cx, double cy, double size, const Rgb& color) {
    const double s = size / 2;
    cairo_save(cr);
    setColor(cr, color);
    cairo_save(cr);
    cairo_translate(cr, cx - s * 0.38, cy + s * 0.55);
    // The stretch applies only while the circle is being added. Restoring brings back the old
    // transform but keeps the path, so the fill below paints an ellipse 0.31 s by 0.24 s in
    // radius.
    cairo_scale(cr, 1.3, 1.0);
    cairo_arc(cr, 0, 0, s * 0.24, 0, 2 * M_PI);
    cairo_restore(cr);
    cairo_fill(cr);
    cairo_save(cr);
    cairo_translate(cr, cx + s * 0.5, cy + s * 0.38);
    cairo_scale(cr, 1.3, 1.0);
    cairo_arc(cr, 0, 0, s * 0.24, 0, 2 * M_PI);
    cairo_restore(cr);
    cairo_fill(cr);
    // Each stem overlaps the right edge of its note head and ends about level with the head's
    // centre, so the parts join without a gap.
    cairo_rectangle(cr, cx - s * 0.14, cy - s * 0.7, s * 0.12, s * 1.25);
    cairo_rectangle(cr, cx + s * 0.74, cy - s * 0.88, s * 0.12, s * 1.25);
    cairo_fill(cr);
    // The beam runs between the outer edges of the two stems and follows the slope of their tops,
    // 0.28 s thick.
    cairo_move_to(cr, cx - s * 0.14, cy - s * 0.7);
    cairo_line_to(cr, cx + s * 0.86, cy - s * 0.88);
    cairo_line_to(cr, cx + s * 0.86, cy - s * 0.6);
    cairo_line_to(cr, cx - s * 0.14, cy - s * 0.42);
    cairo_close_path(cr);
    cairo_fill(cr);
    cairo_restore(cr);
}

void drawVideo(cairo_t* cr, double cx, double cy, double size, const Rgb& color) {
    const double s = size / 2;
    cairo_save(cr);
    setColor(cr, color);
    roundedRectPath(cr, cx - s * 0.9, cy - s * 0.55, s * 1.25, s * 1.1, s * 0.2);
    cairo_fill(cr);
    // The lens begins 0.07 s to the right of the body, which ends at 0.35 s, and widens from 0.2 s
    // to 1.0 s.
    cairo_move_to(cr, cx + s * 0.42, cy - s * 0.1);
    cairo_line_to(cr, cx + s * 0.95, cy - s * 0.5);
    cairo_line_to(cr, cx + s * 0.95, cy + s * 0.5);
    cairo_line_to(cr, cx + s * 0.42, cy + s * 0.1);
    cairo_close_path(cr);
    cairo_fill(cr);
    cairo_restore(cr);
}

void drawPerson(cairo_t* cr, double cx, double cy, double size, const Rgb& color) {
    const double s = size / 2;
    cairo_save(cr);
    setColor(cr, color);
    cairo_arc(cr, cx, cy - s * 0.35, s * 0.38, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_move_to(cr, cx - s * 0.8, cy + s * 0.95);
    // The head's lowest point is at 0.03 s and the shoulders begin at 0.08 s, which leaves a thin
    // gap. Both curves have a control point level with their meeting point, so they join there
    // without a kink.
    cairo_curve_to(cr, cx - s * 0.8, cy + s * 0.15, cx - s * 0.4, cy + s * 0.08, cx, cy + s * 0.08);
    cairo_curve_to(cr, cx + s * 0.4, cy + s * 0.08, cx + s * 0.8, cy + s * 0.15, cx + s * 0.8, cy + s * 0.95);
    cairo_close_path(cr);
    cairo_fill(cr);
    cairo_restore(cr);
}

void drawDice(cairo_t* cr, double cx, double cy, double size) {
    const double s = size / 2;
    cairo_save(cr);
    glossyPanel(cr, cx - s * 0.85, cy - s * 0.85, s * 1.7, s * 1.7, s * 0.35, Rgb{0.96, 0.96, 0.98});
    cairo_set_source_rgb(cr, 0.2, 0.22, 0.3);
    const double d = s * 0.45;
    const double pips[5][2] = {{-d, -d}, {d, -d}, {0, 0}, {-d, d}, {d, d}};
    for (const auto& p : pips) {
        // The pips move up a little because the panel's dark bottom edge is thicker than its top
        // one. At size 100 the rim is 5.1, the face centre lies about 2 pixels above cy, and the
        // pips are raised by 2.5.
        cairo_arc(cr, cx + p[0], cy + p[1] - s * 0.05, s * 0.14, 0, 2 * M_PI);
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

void drawCoin(cairo_t* cr, double cx, double cy, double size) {
    const double r = size / 2;
    const Rgb gold = Rgb::bytes(255, 196, 36);
    cairo_save(cr);
    cairo_arc(cr, cx, cy, r * 0.96, 0, 2 * M_PI);
    setColor(cr, gold.shade(-0.45));
    cairo_fill(cr);
    // Moving the face up by 0.04 r leaves 0.06 r of the dark disc at the top and 0.14 r at the
    // bottom, which gives the coin its thickness.
    cairo_arc(cr, cx, cy - r * 0.04, r * 0.86, 0, 2 * M_PI);
    fillVertical(cr, cy - r, cy + r, gold.shade(0.35), gold.shade(-0.12));
    cairo_arc(cr, cx, cy - r * 0.04, r * 0.64, 0, 2 * M_PI);
    setColor(cr, gold.shade(-0.25));
    cairo_set_line_width(cr, r * 0.08);
    cairo_stroke(cr);
    starPath(cr, cx, cy - r * 0.02, r * 0.42, r * 0.19, 5);
    setColor(cr, gold.shade(0.55));
    // Keeps the star on the path so that the same outline can be stroked below.
    cairo_fill_preserve(cr);
    setColor(cr, gold.shade(-0.3));
    cairo_set_line_width(cr, r * 0.05);
    cairo_stroke(cr);
    // A small glint at the upper left.
    drawSparkle(cr, cx - r * 0.45, cy - r * 0.45, r * 0.45, Rgb{1, 1, 1}, 0.9);
    cairo_restore(cr);
}

void drawBomb(cairo_t* cr, double cx, double cy, double size) {
    const double r = size / 2;
    cairo_save(cr);
    // The body is smaller than the icon and sits left of and below its centre, leaving the upper
    // right for the fuse and spark. The parts below are placed relative to bx, by and br, so they
    // move along with it.
    const double bx = cx - r * 0.08, by = cy + r * 0.12, br = r * 0.72;
    // Fuse.
    cairo_set_line_width(cr, r * 0.1);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_source_rgb(cr, 0.55, 0.42, 0.28);
    cairo_move_to(cr, bx + br * 0.55, by - br * 0.75);
    cairo_curve_to(cr, bx + br * 0.8, by - br * 1.15, bx + br * 1.1, by - br * 1.0, bx + br * 1.15, by - br * 1.25);
    cairo_stroke(cr);
    glow(cr, bx + br * 1.18, by - br * 1.3, r * 0.32, Rgb::bytes(255, 200, 60), 1.0);
    starPath(cr, bx + br * 1.18, by - br * 1.3, r * 0.2, r * 0.08, 6);
    cairo_set_source_rgb(cr, 1, 0.95, 0.7);
    cairo_fill(cr);
    // Cap.
    cairo_save(cr);
    // Moving the origin to the cap before rotating makes it tilt about its own middle, so the
    // rectangle is centred on (0, 0).
    cairo_translate(cr, bx + br * 0.5, by - br * 0.68);
    cairo_rotate(cr, M_PI / 4);
    roundedRectPath(cr, -br * 0.22, -br * 0.16, br * 0.44, br * 0.32, br * 0.06);
    cairo_set_source_rgb(cr, 0.35, 0.36, 0.42);
    cairo_fill(cr);
    cairo_restore(cr);
    // Body with a shine.
    cairo_arc(cr, bx, by, br, 0, 2 * M_PI);
    // The bright inner circle is off centre towards the upper left, so the shading reads as a ball
    // lit from there.
    cairo_pattern_t* body = cairo_pattern_create_radial(bx - br * 0.35, by - br * 0.35, br * 0.1, bx, by, br);
    cairo_pattern_add_color_stop_rgb(body, 0, 0.45, 0.47, 0.55);
    cairo_pattern_add_color_stop_rgb(body, 1, 0.08, 0.08, 0.12);
    cairo_set_source(cr, body);
    cairo_fill(cr);
    cairo_pattern_destroy(body);
    cairo_arc(cr, bx - br * 0.38, by - br * 0.38, br * 0.16, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.55);
    cairo_fill(cr);
    cairo_restore(cr);
}

void drawGift(cairo_t* cr, double cx, double cy, double size, double lidLift) {
    const double s = size / 2;
    const Rgb red = Rgb::bytes(230, 50, 70);
    const Rgb ribbon = Rgb::bytes(255, 210, 60);
    cairo_save(cr);
    // Box.
    roundedRectPath(cr, cx - s * 0.72, cy - s * 0.15, s * 1.44, s * 1.0, s * 0.1);
    fillVertical(cr, cy - s * 0.15, cy + s * 0.85, red.shade(0.1), red.shade(-0.3));
    cairo_rectangle(cr, cx - s * 0.13, cy - s * 0.15, s * 0.26, s * 1.0);
    setColor(cr, ribbon.shade(-0.1));
    cairo_fill(cr);
    // Lid, lifted by lidLift (fraction of the size).
    const double ly = cy - s * 0.42 - lidLift * s;
    roundedRectPath(cr, cx - s * 0.85, ly, s * 1.7, s * 0.34, s * 0.08);
    fillVertical(cr, ly, ly + s * 0.34, red.shade(0.25), red.shade(-0.1));
    cairo_rectangle(cr, cx - s * 0.15, ly, s * 0.3, s * 0.34);
    setColor(cr, ribbon);
    cairo_fill(cr);
    // Bow.
    setColor(cr, ribbon);
    // side is -1 and then 1, and it flips both the offset and the tilt, so the two loops mirror
    // each other.
    for (int side = -1; side <= 1; side += 2) {
        cairo_save(cr);
        cairo_translate(cr, cx + side * s * 0.28, ly - s * 0.16);
        cairo_rotate(cr, side * 0.45);
        cairo_scale(cr, 1.0, 0.62);
        cairo_arc(cr, 0, 0, s * 0.3, 0, 2 * M_PI);
        cairo_restore(cr);
        cairo_fill(cr);
    }
    // The knot is painted last to cover the place where the loops meet.
    cairo_arc(cr, cx, ly - s * 0.06, s * 0.13, 0, 2 * M_PI);
    setColor(cr, ribbon.shade(-0.2));
    cairo_fill(cr);
    cairo_restore(cr);
}

// The outline of a hand pointing up with its index finger; fx is the finger's axis.
static void fingerOutline(cairo_t* cr, double fx, double cy, double s) {
    // Drops any leftover path, since the arcs below would otherwise be joined to it.
    cairo_new_path(cr);
    cairo_move_to(cr, fx - s * 0.16, cy + s * 0.05);
    cairo_line_to(cr, fx - s * 0.16, cy - s * 0.78);
    // The end angle is smaller than the start, so cairo adds a full turn and the arc goes over the
    // top of the finger. The knuckle arcs rely on the same rule, and cairo_arc draws the lines
    // that connect them.
    cairo_arc(cr, fx, cy - s * 0.78, s * 0.16, M_PI, 0);
    cairo_line_to(cr, fx + s * 0.16, cy - s * 0.12);
    // Folded fingers.
    cairo_arc(cr, fx + s * 0.3, cy - s * 0.1, s * 0.14, M_PI, 0);
    cairo_arc(cr, fx + s * 0.56, cy - s * 0.02, s * 0.13, M_PI, 0);
    cairo_arc(cr, fx + s * 0.78, cy + s * 0.1, s * 0.11, M_PI, 0.2);
    // Rounds the side of the hand down to the wrist; the end angle of 0.2 on the arc before it
    // already turns the outline downwards.
    cairo_curve_to(cr, fx + s * 0.92, cy + s * 0.6, fx + s * 0.7, cy + s * 0.95, fx + s * 0.3, cy + s * 0.95);
    cairo_line_to(cr, fx - s * 0.05, cy + s * 0.95);
    // Thumb.
    cairo_curve_to(cr, fx - s * 0.35, cy + s * 0.9, fx - s * 0.55, cy + s * 0.55, fx - s * 0.62, cy + s * 0.2);
    cairo_arc(cr, fx - s * 0.5, cy + s * 0.12, s * 0.13, M_PI * 0.8, M_PI * 1.8);
    cairo_close_path(cr);
}

void drawFinger(cairo_t* cr, double cx, double cy, double size) {
    // The fingertip is near the top centre, where the tap or swipe happens.
    const double s = size / 2;
    const Rgb skin = Rgb::bytes(255, 214, 170);
    const Rgb line = Rgb::bytes(150, 90, 60);
    // The hand reaches about 0.89 s to the right of the finger's axis but only 0.63 s to the left,
    // so shifting the axis left brings the whole outline closer to the centre.
    const double fx = cx - s * 0.1;
    cairo_save(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    fingerOutline(cr, fx, cy, s);
    fillVertical(cr, cy - s, cy + s, skin.shade(0.25), skin.shade(-0.08));
    // The gradient fill cleared the outline, so it is built again for the stroke.
    fingerOutline(cr, fx, cy, s);
    setColor(cr, line);
    cairo_set_line_width(cr, std::max(2.0, s * 0.06));
    cairo_stroke(cr);
    // Nail.
    roundedRectPath(cr, fx - s * 0.09, cy - s * 0.9, s * 0.18, s * 0.16, s * 0.06);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.6);
    cairo_fill(cr);
    cairo_restore(cr);
}

void drawHeart(cairo_t* cr, double cx, double cy, double size, const Rgb& color) {
    cairo_save(cr);
    heartPath(cr, cx, cy, size);
    fillVertical(cr, cy - size / 2, cy + size / 2, color.shade(0.25), color.shade(-0.2));
    // A pale spot on the upper left lobe; its offsets are fractions of the full size, not of half
    // of it.
    cairo_arc(cr, cx - size * 0.2, cy - size * 0.12, size * 0.09, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.6);
    cairo_fill(cr);
    cairo_restore(cr);
}

void drawSparkle(cairo_t* cr, double cx, double cy, double size, const Rgb& color, double alpha) {
    // Lets animations pass a faded or shrunken sparkle without a check of their own; nothing is
    // drawn.
    if (alpha <= 0 || size <= 0) return;
    cairo_save(cr);
    glow(cr, cx, cy, size * 0.5, color, alpha * 0.6);
    // The inner radius is under a fifth of the outer one, which turns the four points into thin
    // rays that end where the glow does.
    starPath(cr, cx, cy, size * 0.5, size * 0.09, 4);
    setColor(cr, color, alpha);
    cairo_fill(cr);
    cairo_restore(cr);
}

void drawDoubleArrow(cairo_t* cr, double cx, double cy, double length, double thickness, bool vertical,
                     const Rgb& color) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    // The outline is always built lying flat around the origin, and a quarter turn makes it
    // vertical, so both directions share the same points.
    if (vertical) cairo_rotate(cr, M_PI / 2);
    // Length 100 and thickness 10 give half 50, head 16 and shaft 4.2: the shaft runs from -34 to
    // 34 and is 8.4 thick, between heads 27.2 wide. The length must exceed 3.2 times the thickness
    // or the two heads run into each other.
    const double half = length / 2, head = thickness * 1.6, shaft = thickness * 0.42;
    cairo_move_to(cr, -half, 0);
    cairo_line_to(cr, -half + head, -head * 0.85);
    cairo_line_to(cr, -half + head, -shaft);
    cairo_line_to(cr, half - head, -shaft);
    cairo_line_to(cr, half - head, -head * 0.85);
    cairo_line_to(cr, half, 0);
    cairo_line_to(cr, half - head, head * 0.85);
    cairo_line_to(cr, half - head, shaft);
    cairo_line_to(cr, -half + head, shaft);
    cairo_line_to(cr, -half + head, head * 0.85);
    cairo_close_path(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, thickness * 0.35);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.45);
    // The dark stroke goes first and the colour fill then covers its inner half, leaving a border
    // of 0.175 times the thickness outside the arrow.
    cairo_stroke_preserve(cr);
    setColor(cr, color);
    cairo_fill(cr);
    cairo_restore(cr);
}

} // namespace assetgen
