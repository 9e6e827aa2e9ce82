/*
 * Draws the whole catalogue on one labelled picture for checking by eye: twelve cells to a row, in
 * catalogue order, each with its name and pixel size underneath.
 */
#include "ContactSheet.h"

#include "Draw.h"

#include <algorithm>
#include <cstdio>

namespace assetgen {

bool writeContactSheet(const ArtCatalog& catalog, const std::string& path) {
    const int cell = 170, label = 30, columns = 12;
    const auto& pieces = catalog.pieces();
    // Rounds up, so 25 pieces take 3 rows.
    const int rows = static_cast<int>((pieces.size() + columns - 1) / columns);
    Picture sheet(columns * cell, rows * (cell + label));
    if (!sheet.valid()) return false;
    cairo_t* cr = sheet.cr();
    cairo_set_source_rgb(cr, 0.16, 0.17, 0.2);
    cairo_paint(cr);
    for (size_t i = 0; i < pieces.size(); ++i) {
        const ArtPiece& piece = pieces[i];
        const int x0 = static_cast<int>(i % columns) * cell;
        const int y0 = static_cast<int>(i / columns) * (cell + label);
        // Checkerboard behind the picture.
        for (int cy = 0; cy < cell - 10; cy += 10) {
            for (int cx = 0; cx < cell - 10; cx += 10) {
                // cx and cy move in tens, so each step to a neighbouring square flips the parity.
                // The pattern shows where a picture is transparent.
                const bool dark = ((cx + cy) / 10) % 2 == 0;
                cairo_set_source_rgb(cr, dark ? 0.42 : 0.55, dark ? 0.42 : 0.55, dark ? 0.45 : 0.58);
                cairo_rectangle(cr, x0 + 5 + cx, y0 + 5 + cy, 10, 10);
                cairo_fill(cr);
            }
        }
        const double room = cell - 10;
        // The 1.0 means pictures are shrunk but never enlarged: 320 x 80 gets 0.5 and becomes 160
        // x 40, then is centred with 60 pixels above and below.
        const double scale = std::min({1.0, room / piece.picture.width(), room / piece.picture.height()});
        const double w = piece.picture.width() * scale, h = piece.picture.height() * scale;
        // The restore after painting undoes the shift and scale, so the labels keep their size and
        // use sheet coordinates.
        cairo_save(cr);
        cairo_translate(cr, x0 + 5 + (room - w) / 2, y0 + 5 + (room - h) / 2);
        cairo_scale(cr, scale, scale);
        piece.picture.flush();
        cairo_set_source_surface(cr, piece.picture.surface(), 0, 0);
        cairo_paint(cr);
        cairo_restore(cr);
        TextStyle name;
        name.size = 12;
        name.color = Rgb{0.95, 0.95, 1};
        drawText(cr, piece.name, x0 + cell / 2.0, y0 + cell + 4, name);
        char size[32];
        std::snprintf(size, sizeof size, "%d x %d", piece.picture.width(), piece.picture.height());
        TextStyle dim = name;
        dim.size = 10;
        dim.color = Rgb{0.7, 0.72, 0.8};
        drawText(cr, size, x0 + cell / 2.0, y0 + cell + 19, dim);
    }
    return sheet.writePng(path);
}

} // namespace assetgen
