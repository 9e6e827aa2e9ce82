#pragma once
// Fits a message to the box a screen shows it in. Messages come from the message table in the
// player's language, so their length is not known where the box is drawn: the text wraps at the
// box's width (a word wider than the box breaks between characters) and, when the wrapped lines
// are still taller than the box, the font steps down until they fit or reach the smallest size.
// Spaces around each written line are dropped, as the box centres the lines itself.

#include "engine/base/Geometry.h"

#include <string>

namespace engine {
class Label;
}

// Whether the message fits the box. A message still too tall at the smallest size stays at that
// size (still wrapped at the box, so it never runs past the box's sides) and is logged, so that a
// message too long for its screen is found in the log rather than on the screen.
bool fitLabelToBox(engine::Label* label, const engine::Size& box, float smallestFontSize = 16.0f);

// Fits a counting label (a number that counts up to its last, longest text) to one line of the
// width, by the font size at which its last text fits: the digits are of one width, so every
// number it shows on the way fits too. The label keeps the text it had. False (logged) when the
// last text does not fit even at the smallest size.
bool fitCountToWidth(engine::Label* label, const std::string& lastText, float width, float smallestFontSize);
