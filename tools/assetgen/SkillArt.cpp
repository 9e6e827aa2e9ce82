// The eight skill icons of the shop's carousel (shown from 0.4 to 0.8 of their size). Each is a
// coloured tile with a small brick grid showing what the skill clears, highlighted in white. No
// words: the shop names the skill under the carousel in the player's language.

#include "ArtCatalog.h"
#include "Palette.h"

#include <cmath>
#include <string>

namespace assetgen {
namespace {

// The grid's left edge and the horizontal middle are worked out from this size, but heights such
// as 54, 92 and 113 are written out for 200, so another size means moving those by hand.
constexpr int kIcon = 200;

// A 4 x 3 mini grid; mark(col, row) tells which bricks the skill takes.
template <typename Mark>
void miniGrid(cairo_t* cr, Mark mark) {
    // The grid is 4 * 36 + 3 * 5 = 159 wide, so x0 is 20.5 and the columns start at 20.5, 61.5,
    // 102.5 and 143.5. The rows start at 54, 81 and 108 and end at 130, which puts the grid's
    // middle at y 92. The drawings laid over it further down rely on these numbers.
    const double cellW = 36, cellH = 22, gap = 5;
    const double x0 = (kIcon - (4 * cellW + 3 * gap)) / 2, y0 = 54;
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 4; ++col) {
            const int color = (row * 3 + col * 5 + 1) % kBrickColorCount;
            const bool hit = mark(col, row);
            const double x = x0 + col * (cellW + gap), y = y0 + row * (cellH + gap);
            glossyPanel(cr, x, y, cellW, cellH, 6, hit ? Rgb{1, 1, 1} : brickColor(color).body.shade(-0.1));
            if (hit) {
                // The outline runs 2 outside the brick and is 2.5 thick, so it reaches 3.25 out.
                // That stays inside the gap of 5 and leaves the next cell's rectangle untouched.
                roundedRectPath(cr, x - 2, y - 2, cellW + 4, cellH + 4, 7);
                cairo_set_source_rgba(cr, 1, 0.95, 0.5, 0.9);
                cairo_set_line_width(cr, 2.5);
                cairo_stroke(cr);
            }
        }
    }
}

// Paints from back to front: shadow, coloured panel, then a dark inset from (20, 44) to (180, 140)
// that frames the grid of miniGrid with its 54 to 130 height. Callers draw the grid and the symbol
// on top.
Picture tile(const Rgb& color) {
    Picture picture(kIcon, kIcon);
    cairo_t* cr = picture.cr();
    softShadow(cr, 8, 10, kIcon - 16, kIcon - 16, 36, 10, 0.5);
    glossyPanel(cr, 6, 6, kIcon - 12, kIcon - 12, 36, color);
    roundedRectPath(cr, 20, 44, kIcon - 40, 96, 14);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.28);
    cairo_fill(cr);
    return picture;
}

} // namespace

void drawSkills(ArtCatalog& catalog) {
    const Rgb white{1, 1, 1};
    // 1: a row.
    {
        Picture p = tile(Rgb::bytes(60, 170, 240));
        miniGrid(p.cr(), [](int, int row) { return row == 2; });
        drawDoubleArrow(p.cr(), kIcon / 2.0, 113, 170, 12, false, Rgb::bytes(255, 240, 120));
        // The picture is moved into the catalogue, so all drawing through p.cr() has to be
        // finished before this call.
        catalog.add("skill_1.png", Sheet::Atlas, std::move(p));
    }
    // 2: random bricks.
    {
        Picture p = tile(Rgb::bytes(160, 90, 230));
        // A fixed pattern that only looks random: it marks column 3 in row 0, column 2 in row 1
        // and column 1 in row 2, for example (1 * 7 + 2 * 3) % 4 = 1.
        miniGrid(p.cr(), [](int col, int row) { return (col * 7 + row * 3) % 4 == 1; });
        drawDice(p.cr(), 158, 42, 44);
        catalog.add("skill_2.png", Sheet::Atlas, std::move(p));
    }
    // 3: a bomb on the lowest brick of a column.
    {
        Picture p = tile(Rgb::bytes(240, 110, 50));
        // Columns 0 to 2 of the two lower rows, six bricks around column 1.
        miniGrid(p.cr(), [](int col, int row) { return std::abs(col - 1) <= 1 && row >= 1; });
        drawBomb(p.cr(), kIcon / 2.0, 96, 74);
        catalog.add("skill_3.png", Sheet::Atlas, std::move(p));
    }
    // 4: new colours.
    {
        Picture p = tile(Rgb::bytes(230, 70, 150));
        miniGrid(p.cr(), [](int, int) { return false; });
        cairo_t* cr = p.cr();
        for (int i = 0; i < 6; ++i) {
            // Six wedges of 60 degrees, one for each of the brick colours 0 to 5. Each path starts
            // at the centre, so closing it gives a slice and not just the cap of the arc.
            const double a0 = i * M_PI / 3, a1 = a0 + M_PI / 3;
            cairo_move_to(cr, kIcon / 2.0, 92);
            cairo_arc(cr, kIcon / 2.0, 92, 36, a0, a1);
            cairo_close_path(cr);
            setColor(cr, brickColor(i).body);
            cairo_fill(cr);
        }
        // Filling has emptied the path, so this arc starts a new one with no line from the centre.
        // The ring covers the outer edge of the wedges.
        cairo_arc(cr, kIcon / 2.0, 92, 36, 0, 2 * M_PI);
        setColor(cr, white);
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
        catalog.add("skill_4.png", Sheet::Atlas, std::move(p));
    }
    // 5: a column.
    {
        Picture p = tile(Rgb::bytes(40, 190, 150));
        miniGrid(p.cr(), [](int col, int) { return col == 1; });
        // 79.5 is the middle of column 1: 20.5 + 41 + 18.
        drawDoubleArrow(p.cr(), 79.5, 92, 100, 12, true, Rgb::bytes(255, 240, 120));
        catalog.add("skill_5.png", Sheet::Atlas, std::move(p));
    }
    // 6: bombs added to the grid.
    {
        Picture p = tile(Rgb::bytes(200, 60, 60));
        miniGrid(p.cr(), [](int, int) { return false; });
        drawBomb(p.cr(), 62, 70, 40);
        drawBomb(p.cr(), 138, 76, 40);
        drawBomb(p.cr(), 100, 112, 40);
        TextStyle plus;
        plus.size = 40;
        plus.color = Rgb::bytes(255, 240, 120);
        plus.outline = 3;
        drawText(p.cr(), "+", 164, 34, plus);
        catalog.add("skill_6.png", Sheet::Atlas, std::move(p));
    }
    // 7: two rows.
    {
        Picture p = tile(Rgb::bytes(70, 110, 230));
        miniGrid(p.cr(), [](int, int row) { return row >= 1; });
        // The two arrows are 27 apart, one brick height plus one gap, so they sit alike on their
        // rows.
        drawDoubleArrow(p.cr(), kIcon / 2.0, 86, 170, 10, false, Rgb::bytes(255, 240, 120));
        drawDoubleArrow(p.cr(), kIcon / 2.0, 113, 170, 10, false, Rgb::bytes(255, 240, 120));
        catalog.add("skill_7.png", Sheet::Atlas, std::move(p));
    }
    // 8: every column at once.
    {
        Picture p = tile(Rgb::bytes(250, 170, 30));
        // Marks the lowest brick of each of the four columns.
        miniGrid(p.cr(), [](int, int row) { return row == 2; });
        cairo_t* cr = p.cr();
        // The glow comes first and the smaller star last, because each one covers the middle of
        // what was drawn before it.
        glow(cr, kIcon / 2.0, 92, 70, Rgb::bytes(255, 250, 200), 0.95);
        starPath(cr, kIcon / 2.0, 92, 52, 24, 10);
        setColor(cr, Rgb::bytes(255, 120, 30));
        cairo_fill(cr);
        starPath(cr, kIcon / 2.0, 92, 32, 15, 8, 0.2);
        setColor(cr, Rgb::bytes(255, 240, 140));
        cairo_fill(cr);
        catalog.add("skill_8.png", Sheet::Atlas, std::move(p));
    }
}

} // namespace assetgen
