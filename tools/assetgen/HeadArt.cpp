// Head pictures: the default head shown before a user's own picture is there, the twelve
// built-in heads a guest is given (head numbers 0 to 11), the frame laid over every head and the
// turning refresh icon shown while a picture downloads.

#include "ArtCatalog.h"
#include "Palette.h"

#include <cmath>
#include <string>

namespace assetgen {
namespace {

// Side of a head picture in pixels. Many coordinates in head() are plain pixel values chosen for
// 96, so changing this alone would put the features out of place.
constexpr int kHead = 96;

// The last three fields and hairStyle have no defaults, so whoever builds a Face must set them.
struct Face {
    Rgb background;
    Rgb skin;
    Rgb hair;
    int hairStyle; // 0 short, 1 long, 2 spiky, 3 cap
    bool smile;
    bool glasses;
};

// Paints back to front, each layer covering the one before: background, shoulders, long hair,
// skin, top hair, then the features.
Picture head(const Face& face) {
    Picture picture(kHead, kHead);
    cairo_t* cr = picture.cr();
    const double c = kHead / 2.0;
    cairo_arc(cr, c, c, c - 1, 0, 2 * M_PI);
    // The clip stays for the whole picture, so shoulders and hair may overshoot the disc. It also
    // consumes the circle, which is why the background needs a rectangle of its own.
    cairo_clip(cr);
    cairo_rectangle(cr, 0, 0, kHead, kHead);
    fillVertical(cr, 0, kHead, face.background.shade(0.25), face.background.shade(-0.15));
    // Shoulders.
    cairo_arc(cr, c, kHead + 16, 42, 0, 2 * M_PI);
    // The clothes take a colour halfway between hair and background, darkened by a fifth, so they
    // need no field in Face.
    setColor(cr, face.hair.mix(face.background, 0.5).shade(-0.2));
    cairo_fill(cr);
    // Long hair behind the head.
    if (face.hairStyle == 1) {
        // 60 pixels wide against a head of 52, so the hair shows on both sides of the face.
        roundedRectPath(cr, c - 30, 26, 60, 60, 24);
        setColor(cr, face.hair);
        cairo_fill(cr);
    }
    // Head.
    cairo_arc(cr, c, 48, 26, 0, 2 * M_PI);
    setColor(cr, face.skin);
    cairo_fill(cr);
    // Hair on top.
    setColor(cr, face.hair);
    switch (face.hairStyle) {
    case 0:
    case 1:
        // With y pointing down, the angles from 1.02 to 1.98 pi pass over the top of the head;
        // closing the path cuts the hair off straight at about y = 42.
        cairo_arc(cr, c, 44, 27, M_PI * 1.02, M_PI * 1.98);
        cairo_close_path(cr);
        cairo_fill(cr);
        break;
    case 2:
        for (int i = 0; i < 5; ++i) {
            // Spikes start from x = 24, 36, 48, 60 and 72. Each is 18 wide on a step of 12, so
            // neighbours overlap and leave no gaps; the tips alternate between y = 14 and y = 20.
            const double x = c - 24 + i * 12;
            cairo_move_to(cr, x - 8, 40);
            cairo_line_to(cr, x + 2, 14 + (i % 2) * 6);
            cairo_line_to(cr, x + 10, 40);
            cairo_close_path(cr);
        }
        cairo_fill(cr);
        break;
    default:
        cairo_arc(cr, c, 42, 27, M_PI, 2 * M_PI);
        cairo_close_path(cr);
        cairo_fill(cr);
        // The peak runs from x = 42 to 82, past the head's right edge at 74.
        roundedRectPath(cr, c - 6, 36, 40, 8, 4);
        cairo_fill(cr);
        break;
    }
    // Eyes and mouth.
    cairo_set_source_rgb(cr, 0.15, 0.12, 0.12);
    cairo_arc(cr, c - 9, 50, 3, 0, 2 * M_PI);
    cairo_arc(cr, c + 9, 50, 3, 0, 2 * M_PI);
    cairo_fill(cr);
    if (face.glasses) {
        cairo_set_line_width(cr, 2);
        // Each lens is stroked by itself, since two arcs in one path would be joined by a visible
        // line. The filled eyes can share a path because that line encloses no area.
        cairo_arc(cr, c - 9, 50, 7, 0, 2 * M_PI);
        cairo_stroke(cr);
        cairo_arc(cr, c + 9, 50, 7, 0, 2 * M_PI);
        cairo_stroke(cr);
    }
    cairo_set_line_width(cr, 2.5);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    if (face.smile) {
        // These angles pass through the lowest point of the circle, so the mouth curves upwards at
        // its ends.
        cairo_arc(cr, c, 58, 8, 0.2 * M_PI, 0.8 * M_PI);
    } else {
        cairo_move_to(cr, c - 6, 63);
        cairo_line_to(cr, c + 6, 63);
    }
    cairo_stroke(cr);
    cairo_set_source_rgba(cr, 1, 0.45, 0.45, 0.35);
    cairo_arc(cr, c - 16, 58, 4, 0, 2 * M_PI);
    cairo_arc(cr, c + 16, 58, 4, 0, 2 * M_PI);
    cairo_fill(cr);
    return picture;
}

Picture defaultHead(int size) {
    Picture picture(size, size);
    cairo_t* cr = picture.cr();
    const double c = size / 2.0;
    cairo_arc(cr, c, c, c - 1, 0, 2 * M_PI);
    fillVertical(cr, 0, size, Rgb::bytes(200, 205, 215), Rgb::bytes(150, 156, 170));
    // fillVertical cleared the first circle, so it is traced again for the clip, which trims the
    // lower corners of the shoulders.
    cairo_arc(cr, c, c, c - 1, 0, 2 * M_PI);
    cairo_clip(cr);
    drawPerson(cr, c, c + size * 0.1, size * 0.8, Rgb::bytes(245, 247, 252));
    return picture;
}

Picture headFrame() {
    // Laid over a head picture and scaled to its width plus 4: a gold ring, clear inside.
    const int size = 100;
    Picture picture(size, size);
    cairo_t* cr = picture.cr();
    const double c = size / 2.0;
    // Both circles run in the same direction, so the default winding rule would fill the middle
    // too; even-odd leaves a ring 6 pixels wide.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_arc(cr, c, c, c - 1, 0, 2 * M_PI);
    cairo_new_sub_path(cr);
    cairo_arc(cr, c, c, c - 7, 0, 2 * M_PI);
    fillVertical(cr, 0, size, Rgb::bytes(255, 230, 120), Rgb::bytes(210, 140, 20));
    cairo_arc(cr, c, c, c - 7, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 0.4, 0.25, 0, 0.6);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    return picture;
}

} // namespace

void drawHeads(ArtCatalog& catalog) {
    catalog.add("head1.png", Sheet::Loose, defaultHead(kHead), {"res/head1.png"});
    // The rank rows' own head picture: 73 x 73, the size the rows fit a user's picture into.
    catalog.add("rank_head.png", Sheet::Atlas, defaultHead(73));
    catalog.add("ui_head_fg.png", Sheet::Loose, headFrame(), {"pic/ui_head_fg.png"});
    {
        Picture refresh(40, 40);
        drawRefreshArrows(refresh.cr(), 20, 20, 36, Rgb{1, 1, 1});
        catalog.add("ui_head_refresh.png", Sheet::Loose, std::move(refresh), {"pic/ui_head_refresh.png"});
    }
    const Rgb skins[] = {Rgb::bytes(255, 220, 185), Rgb::bytes(240, 190, 150), Rgb::bytes(200, 145, 105),
                         Rgb::bytes(140, 95, 65)};
    const Rgb hairs[] = {Rgb::bytes(60, 40, 30), Rgb::bytes(230, 180, 80), Rgb::bytes(160, 60, 30),
                         Rgb::bytes(30, 30, 40), Rgb::bytes(120, 80, 200), Rgb::bytes(90, 90, 95)};
    for (int i = 0; i < 12; ++i) {
        Face face;
        face.background = brickColor(i % kBrickColorCount).body.mix(Rgb{1, 1, 1}, 0.25);
        // The steps 3 and 5 share no factor with 4 and 6, so each table is used in full; those
        // divisors must match the table lengths. Head 8 gets skin 0, hair 40 % 6 = 4, style 0, no
        // smile (8 % 3 is 2) and glasses (8 % 5 is 3). Style and hair together repeat only after
        // 12 heads.
        face.skin = skins[(i * 3) % 4];
        face.hair = hairs[(i * 5) % 6];
        face.hairStyle = i % 4;
        face.smile = i % 3 != 2;
        face.glasses = i % 5 == 3;
        catalog.add("head_" + std::to_string(i) + ".png", Sheet::SnsHeads, head(face));
    }
}

} // namespace assetgen
