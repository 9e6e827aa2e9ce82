#pragma once
// Drawing helpers shared by every kind of art: colours, rounded shapes, soft shading and text.
// Every helper saves and restores the cairo state it changes, so callers can chain them freely.

#include <cairo.h>

#include <string>

namespace assetgen {

// A colour with components in 0..1.
struct Rgb {
    double r = 0, g = 0, b = 0;
    static Rgb bytes(int red, int green, int blue) { return {red / 255.0, green / 255.0, blue / 255.0}; }
    // Mixes towards white (amount > 0) or black (amount < 0); amount in -1..1.
    Rgb shade(double amount) const;
    Rgb mix(const Rgb& other, double t) const;
};

void setColor(cairo_t* cr, const Rgb& color, double alpha = 1.0);

// Adds a rounded rectangle to the current path.
void roundedRectPath(cairo_t* cr, double x, double y, double w, double h, double radius);

// Fills the current path with a vertical gradient from top colour to bottom colour, clearing it.
void fillVertical(cairo_t* cr, double y0, double y1, const Rgb& top, const Rgb& bottom,
                  double alpha = 1.0);

// Fills the current path and strokes it with round joins in the same colour, clearing it: a
// filled shape with softened corners.
void fillRounded(cairo_t* cr, const Rgb& color, double lineWidth);

// A soft drop shadow under a rounded rectangle (several widening translucent layers).
void softShadow(cairo_t* cr, double x, double y, double w, double h, double radius,
                double spread, double alpha);

// A glossy rounded panel: shaded body, darker rim, light top band. Used by bricks and buttons.
// pressed darkens the body and flattens the shine, the look of a button being held.
void glossyPanel(cairo_t* cr, double x, double y, double w, double h, double radius,
                 const Rgb& base, bool pressed = false);

// Text in the game's bold font, centred on (cx, cy) by its ink, with an optional outline.
struct TextStyle {
    double size = 24;
    Rgb color{1, 1, 1};
    double alpha = 1.0;
    double outline = 0; // width in pixels; 0 draws none
    Rgb outlineColor{0, 0, 0};
    bool shadow = false; // a soft dark copy 2 pixels below
};
void drawText(cairo_t* cr, const std::string& text, double cx, double cy, const TextStyle& style);
// Width of the text's ink at the given size.
double textWidth(cairo_t* cr, const std::string& text, double size);

// A radial glow: colour at the centre fading to transparent at the radius.
void glow(cairo_t* cr, double cx, double cy, double radius, const Rgb& color, double alpha);

} // namespace assetgen
