// Buttons, icons, panels and the launch picture. Every button comes as a normal and a pressed
// picture: the pressed one is darker, its shine flatter and its face sits lower, so a held
// button visibly goes down.

#include "ArtCatalog.h"
#include "Palette.h"

#include <cmath>
#include <functional>
#include <string>

namespace assetgen {
namespace {

// Body colours only: the button helpers derive rim, shine and pressed look by shading them, so a
// change here reaches both states of a button.
const Rgb kGreen = Rgb::bytes(76, 196, 64);
const Rgb kGrey = Rgb::bytes(150, 152, 160);
const Rgb kOrange = Rgb::bytes(255, 150, 40);
const Rgb kBlue = Rgb::bytes(52, 120, 230);
const Rgb kPurple = Rgb::bytes(140, 80, 220);
const Rgb kGold = Rgb::bytes(250, 190, 40);
const Rgb kWhite{1, 1, 1};

// Draws the face of a button; dy is how far the face has gone down (pressed).
using Face = std::function<void(cairo_t* cr, double cx, double cy)>;

// A pressed body starts 3 pixels lower and is 3 shorter, so its bottom edge stays at h - 1 and
// only the top goes down. The face moves by the same 3: in a button 100 high its centre goes from
// 48 to 51. An empty face leaves the button plain.
Picture button(int w, int h, double radius, const Rgb& color, bool pressed, const Face& face) {
    Picture picture(w, h);
    cairo_t* cr = picture.cr();
    const double press = pressed ? 3 : 0;
    glossyPanel(cr, 1, 1 + press, w - 2, h - 2 - press, radius, color, pressed);
    if (face) {
        cairo_save(cr);
        // The group lets the pressed face be dimmed as one picture; the parts of an icon that
        // overlap would otherwise show through each other.
        if (pressed) cairo_push_group(cr);
        face(cr, w / 2.0, h / 2.0 - 2 + press);
        if (pressed) {
            cairo_pop_group_to_source(cr);
            cairo_paint_with_alpha(cr, 0.85);
        }
        cairo_restore(cr);
    }
    return picture;
}

void addButton(ArtCatalog& catalog, const std::string& normal, const std::string& pressed, int w, int h,
               double radius, const Rgb& color, const Face& face, Sheet sheet = Sheet::Atlas,
               const std::string& looseFolder = "") {
    // Folder and name are joined as they are, so the folder must end in a slash. Without a folder
    // there are no loose copies.
    auto loose = [&](const std::string& name) {
        return looseFolder.empty() ? std::vector<std::string>{} : std::vector<std::string>{looseFolder + name};
    };
    // The same face is called for both pictures, so it must draw the same thing each time.
    catalog.add(normal, sheet, button(w, h, radius, color, false, face), loose(normal));
    catalog.add(pressed, sheet, button(w, h, radius, color, true, face), loose(pressed));
}

TextStyle label(double size) {
    TextStyle style;
    style.size = size;
    // Eight percent of the size, but at least 1.5 pixels: the floor takes over below size 18.75.
    style.outline = std::max(1.5, size * 0.08);
    style.outlineColor = Rgb{0.1, 0.1, 0.15};
    style.shadow = true;
    return style;
}

// Three discs, from back to front: shadow, dark rim and lit face. When pressed, the face sinks by
// 2 and the rim by 1, while the shadow stays. Unlike in button(), the icon on a pressed button is
// moved but not dimmed.
Picture roundButton(int size, const Rgb& color, bool pressed, const Face& face) {
    Picture picture(size, size);
    cairo_t* cr = picture.cr();
    const double c = size / 2.0, press = pressed ? 2 : 0;
    cairo_arc(cr, c, c + 1.5, c - 1, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.3);
    cairo_fill(cr);
    cairo_arc(cr, c, c + press * 0.5, c - 3, 0, 2 * M_PI);
    setColor(cr, color.shade(-0.45));
    cairo_fill(cr);
    cairo_arc(cr, c, c - 1 + press, c - 6, 0, 2 * M_PI);
    fillVertical(cr, 0, size, color.shade(pressed ? -0.1 : 0.25), color.shade(pressed ? -0.25 : -0.1));
    cairo_save(cr);
    cairo_scale(cr, 1, 0.55);
    // The shine is a circle flattened by the 0.55 scale. Its centre is divided by 0.55 so that it
    // lands at c * 0.62 + press in real pixels: for size 72, an ellipse centred 22.3 down, 22.3 in
    // half-width and 12.3 in half-height.
    cairo_arc(cr, c, (c * 0.62 + press) / 0.55, c * 0.62, 0, 2 * M_PI);
    // The path keeps its flattened shape after the restore, as cairo stores points already
    // transformed.
    cairo_restore(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, pressed ? 0.12 : 0.3);
    cairo_fill(cr);
    if (face) face(cr, c, c - 1 + press);
    return picture;
}

Picture panel(int w, int h, double radius, const Rgb& fill, double alpha, const Rgb& border, double borderWidth) {
    Picture picture(w, h);
    cairo_t* cr = picture.cr();
    // A stroke lies half on each side of its path, so the path is inset by half the border plus 1.
    // With a border of 4 in a 64 picture the path runs from 3 to 61 and the border covers 1 to 5,
    // leaving one clear pixel at the edge. The alpha applies to the fill; the border is opaque.
    roundedRectPath(cr, borderWidth / 2 + 1, borderWidth / 2 + 1, w - borderWidth - 2, h - borderWidth - 2, radius);
    fillVertical(cr, 0, h, fill.shade(0.08), fill.shade(-0.06), alpha);
    if (borderWidth > 0) {
        roundedRectPath(cr, borderWidth / 2 + 1, borderWidth / 2 + 1, w - borderWidth - 2, h - borderWidth - 2, radius);
        setColor(cr, border);
        cairo_set_line_width(cr, borderWidth);
        cairo_stroke(cr);
    }
    return picture;
}

Picture popWindow() {
    // The pop-up card behind short messages ("connecting", "No Available Ads", missing coins):
    // light, so the black message text reads well.
    const int w = 480, h = 240;
    Picture picture(w, h);
    cairo_t* cr = picture.cr();
    // The rectangle leaves 12 pixels free on each side, as much as the shadow's spread.
    softShadow(cr, 12, 12, w - 24, h - 24, 26, 12, 0.45);
    roundedRectPath(cr, 10, 8, w - 20, h - 22, 26);
    setColor(cr, Rgb::bytes(255, 170, 40));
    cairo_fill(cr);
    // Lies 8 pixels inside the orange shape on all four sides, which leaves an even orange rim.
    // The gradient below runs from this shape's top, 16, to its bottom, h - 22.
    roundedRectPath(cr, 18, 16, w - 36, h - 38, 20);
    fillVertical(cr, 16, h - 22, Rgb::bytes(255, 253, 240), Rgb::bytes(255, 240, 205));
    roundedRectPath(cr, 26, 22, w - 52, 40, 16);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.55);
    cairo_fill(cr);
    return picture;
}

Picture coinStack(int size, bool doubled) {
    Picture picture(size, size);
    cairo_t* cr = picture.cr();
    const double s = size;
    drawCoin(cr, s * 0.38, s * 0.6, s * 0.62);
    // Drawn second, so the upper right coin overlaps the lower left one. Positions are fractions
    // of the size; the "x2" goes over both.
    drawCoin(cr, s * 0.6, s * 0.42, s * 0.62);
    if (doubled) {
        TextStyle style = label(s * 0.34);
        style.color = Rgb::bytes(255, 235, 80);
        drawText(cr, "x2", s * 0.72, s * 0.78, style);
    }
    return picture;
}

// A brick of colour index at (cx, cy), turned by angle, with its cue in the middle.
void tiltedBrick(cairo_t* cr, int color, double cx, double cy, double w, double h, double angle) {
    cairo_save(cr);
    // Moving the origin to the centre before rotating makes the brick turn on the spot instead of
    // swinging round the picture's corner.
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, angle);
    glossyPanel(cr, -w / 2, -h / 2, w, h, h * 0.22, brickColor(color).body);
    cuePath(cr, brickColor(color).cue, 0, -h * 0.05, h * 0.47);
    setColor(cr, brickColor(color).body.shade(0.78), 0.95);
    cairo_fill(cr);
    cairo_restore(cr);
}

// The game's name in two lines, the first line's centre at y; size is the first line's.
void title(cairo_t* cr, double cx, double y, double size) {
    TextStyle first = label(size);
    first.color = Rgb::bytes(255, 236, 90);
    first.outline = size * 0.085;
    first.outlineColor = Rgb::bytes(120, 40, 10);
    drawText(cr, "BRICK", cx, y, first);
    // The second line is 0.66 of the first line's size and its centre lies 0.8 of that size lower.
    // In the logo, size 62 at y = 100 puts it at 149.6, so a larger title there needs a taller
    // picture.
    TextStyle second = label(size * 0.66);
    second.color = Rgb::bytes(110, 230, 255);
    second.outline = size * 0.07;
    second.outlineColor = Rgb::bytes(10, 40, 110);
    drawText(cr, "SHOOTER", cx, y + size * 0.8, second);
}

Picture logo() {
    // The title on the welcome screen: a row of bricks in four colours with the game's name.
    const int w = 460, h = 170;
    Picture picture(w, h);
    cairo_t* cr = picture.cr();
    const int colors[] = {0, 2, 1, 7};
    // Centres 97 apart for bricks 88 wide leave gaps of 9. The angles run evenly from -0.09 to
    // 0.09 radians, fanning the row out about its middle.
    for (int i = 0; i < 4; ++i) tiltedBrick(cr, colors[i], 84 + i * 97, 40, 88, 52, (i - 1.5) * 0.06);
    title(cr, w / 2.0, 100, 62);
    return picture;
}

Picture launchPicture() {
    // The full-screen picture of the launch scene, shown for two seconds.
    const int w = 540, h = 960;
    Picture picture(w, h);
    cairo_t* cr = picture.cr();
    cairo_rectangle(cr, 0, 0, w, h);
    fillVertical(cr, 0, h, Rgb::bytes(36, 42, 80), Rgb::bytes(18, 20, 36));
    glow(cr, w / 2.0, h * 0.42, 300, Rgb::bytes(90, 120, 255), 0.35);
    // A stack of bricks falling into place, one per colour.
    for (int i = 0; i < kBrickColorCount; ++i) {
        // Two bricks to a row, with 8 pixels between them and 6 between rows. Odd rows shift by 18
        // and the -9 splits that evenly: the rows' middles are at 261 and 279, on either side of
        // the screen's 270.
        const int row = i / 2, col = i % 2;
        const double x = w / 2.0 - 128 + col * 132 + (row % 2) * 18 - 9;
        // A fixed formula, so every run draws the same picture. 37 % 9 is 1, so each brick turns
        // 0.015 radians further than the last, from -0.06 for the first.
        tiltedBrick(cr, i, x + 62, 290 + row * 66, 124, 60, ((i * 37) % 9 - 4) * 0.015);
    }
    title(cr, w / 2.0, 640, 70);
    // The line under the title is written by the launch screen, in the player's language.
    return picture;
}

Picture dot() {
    Picture picture(12, 12);
    cairo_t* cr = picture.cr();
    // The glow's radius of 6 just reaches the edges of the 12-pixel picture.
    glow(cr, 6, 6, 6, kWhite, 0.5);
    cairo_arc(cr, 6, 6, 3.2, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.95);
    cairo_fill(cr);
    return picture;
}

} // namespace

void drawInterface(ArtCatalog& catalog) {
    {
        // Drawing has to be finished before the move, since add() takes the picture over.
        Picture coin(64, 64);
        drawCoin(coin.cr(), 32, 32, 60);
        catalog.add("coin.png", Sheet::Atlas, std::move(coin));
        Picture flying(48, 48);
        drawCoin(flying.cr(), 24, 24, 46);
        catalog.add("coin_01.png", Sheet::Atlas, std::move(flying));
    }
    const Rgb dark = Rgb::bytes(60, 66, 90);
    // This button and the next are added in the normal state only, without a pressed picture.
    catalog.add("pause.png", Sheet::Atlas, roundButton(72, dark, false, [](cairo_t* cr, double cx, double cy) {
                    drawPauseBars(cr, cx, cy, 30, kWhite);
                }));
    catalog.add("resume.png", Sheet::Atlas, roundButton(72, kGreen, false, [](cairo_t* cr, double cx, double cy) {
                    drawPlay(cr, cx + 2, cy, 28, kWhite);
                }));
    addButton(catalog, "continue.png", "continuep.png", 280, 100, 40, kGreen, [](cairo_t* cr, double cx, double cy) {
        drawPlay(cr, cx - 100, cy, 30, kWhite);
    });
    // No face: these two pairs are bare button bodies.
    addButton(catalog, "btn.png", "btnp.png", 240, 90, 36, kGreen, nullptr);
    addButton(catalog, "graybtn.png", "graybtnp.png", 240, 90, 36, kGrey, nullptr);
    // The music button's pictures are loaded as single files, not from the atlas.
    auto noteFace = [](bool on) {
        // Captures by value, because the face is called after noteFace has returned and its
        // parameter is gone.
        return [on](cairo_t* cr, double cx, double cy) {
            drawNote(cr, cx, cy - 10, 54, on ? kWhite : Rgb{0.85, 0.85, 0.9});
            if (!on) {
                cairo_set_line_width(cr, 8);
                cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
                cairo_set_source_rgb(cr, 0.95, 0.2, 0.25);
                // The slash runs through (cx, cy - 10), the note's own centre. button() restores
                // the line settings afterwards.
                cairo_move_to(cr, cx - 30, cy + 18);
                cairo_line_to(cr, cx + 30, cy - 38);
                cairo_stroke(cr);
            }
        };
    };
    // These two are the on and off states, not normal and pressed, so they are built with button()
    // directly and go out as loose files.
    catalog.add("on.png", Sheet::Loose, button(140, 140, 34, kPurple, false, noteFace(true)), {"res/on.png"});
    catalog.add("off.png", Sheet::Loose, button(140, 140, 34, kGrey, false, noteFace(false)), {"res/off.png"});
    catalog.add("popwindowbg.png", Sheet::Atlas, popWindow());
    catalog.add("baseline.png", Sheet::Atlas, dot());
    {
        Picture finger(90, 110);
        // The square of 104 around x = 47 spans -5 to 99, wider than the picture; whatever falls
        // outside its 90 columns is cut off.
        drawFinger(finger.cr(), 47, 56, 104);
        catalog.add("finger.png", Sheet::Atlas, std::move(finger));
    }
    {
        Picture gift(110, 110);
        drawGift(gift.cr(), 55, 60, 96);
        catalog.add("liwuhe.png", Sheet::Atlas, std::move(gift));
    }
    catalog.add("tavo.png", Sheet::Loose, launchPicture(), {"res/tavo.png"});
    catalog.add("logo.png", Sheet::Atlas, logo());

    // Buttons of the screens' layouts. Their words are not drawn in: the layouts (and the pause
    // overlay) write them over the picture from the message table, in the player's language,
    // where the space beside the icon is left for them.
    addButton(catalog, "btn_play.png", "btn_playp.png", 300, 110, 44, kGreen, [](cairo_t* cr, double cx, double cy) {
        // The icon is centred at 80 of 300 and ends near 100, leaving the right side for the
        // words.
        drawPlay(cr, cx - 70, cy, 40, kWhite);
    });
    addButton(catalog, "btn_skill.png", "btn_skillp.png", 140, 140, 34, kOrange, [](cairo_t* cr, double cx, double cy) {
        // On the square buttons the icon is raised by 12 instead, to about 25 to 87 of 140, so the
        // free space is below it.
        drawBolt(cr, cx, cy - 12, 62, Rgb::bytes(255, 250, 200));
    });
    addButton(catalog, "btn_rank.png", "btn_rankp.png", 140, 140, 34, kBlue, [](cairo_t* cr, double cx, double cy) {
        drawTrophy(cr, cx, cy - 12, 62);
    });
    {
        // addButton makes rounded rectangles, so the round pairs are added by hand, sharing one
        // face per pair.
        auto house = [](cairo_t* cr, double cx, double cy) { drawHouse(cr, cx, cy, 40, kWhite); };
        catalog.add("btn_home.png", Sheet::Atlas, roundButton(80, kBlue, false, house));
        catalog.add("btn_homep.png", Sheet::Atlas, roundButton(80, kBlue, true, house));
        auto dice = [](cairo_t* cr, double cx, double cy) { drawDice(cr, cx, cy, 42); };
        catalog.add("btn_dice.png", Sheet::Atlas, roundButton(80, kPurple, false, dice));
        catalog.add("btn_dicep.png", Sheet::Atlas, roundButton(80, kPurple, true, dice));
    }
    addButton(catalog, "btn_restart.png", "btn_restartp.png", 280, 100, 40, kGreen, [](cairo_t* cr, double cx, double cy) {
        drawRestartArrow(cr, cx - 86, cy, 44, kWhite);
    });
    addButton(catalog, "btn_video.png", "btn_videop.png", 170, 76, 30, kOrange, [](cairo_t* cr, double cx, double cy) {
        drawVideo(cr, cx - 42, cy, 38, kWhite);
    });
    addButton(catalog, "btn_coin.png", "btn_coinp.png", 170, 76, 30, kGold, [](cairo_t* cr, double cx, double cy) {
        drawCoin(cr, cx - 46, cy, 44);
    });
    addButton(catalog, "btn_blue.png", "btn_bluep.png", 320, 90, 36, kBlue, [](cairo_t* cr, double cx, double cy) {
        drawPerson(cr, cx - 118, cy, 40, kWhite);
    });

    // Panels, nine-sliced by the layouts (corners of 24 points stay unscaled).
    catalog.add("panel_light.png", Sheet::Atlas,
                panel(64, 64, 20, Rgb::bytes(255, 250, 236), 1.0, Rgb::bytes(255, 170, 40), 4));
    // A rounded corner ends at borderWidth / 2 + 1 + radius: 23 for the light and blue panels,
    // 22.5 here. That has to stay within the 24 unscaled points, or the curve would be stretched
    // with the middle.
    catalog.add("panel_dark.png", Sheet::Atlas,
                panel(64, 64, 20, Rgb::bytes(30, 34, 52), 0.88, Rgb::bytes(90, 100, 140), 3));
    catalog.add("panel_blue.png", Sheet::Atlas,
                panel(64, 64, 20, Rgb::bytes(52, 120, 230), 1.0, Rgb::bytes(20, 60, 140), 4));
    catalog.add("field_bg.png", Sheet::Atlas, panel(64, 64, 14, kWhite, 1.0, Rgb::bytes(150, 160, 190), 3));
    catalog.add("row_bg.png", Sheet::Atlas,
                panel(64, 64, 16, Rgb::bytes(70, 76, 104), 0.9, Rgb::bytes(110, 118, 150), 2));
    catalog.add("icon_coins.png", Sheet::Atlas, coinStack(64, false));
    catalog.add("icon_coin_x2.png", Sheet::Atlas, coinStack(64, true));
    {
        Picture ring(150, 150);
        cairo_t* cr = ring.cr();
        cairo_arc(cr, 75, 75, 66, 0, 2 * M_PI);
        fillVertical(cr, 0, 150, Rgb::bytes(255, 120, 60), Rgb::bytes(220, 40, 50));
        // Added again because fillVertical cleared the path. The rim reaches 69.5 from the centre,
        // inside the picture's 75.
        cairo_arc(cr, 75, 75, 66, 0, 2 * M_PI);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.95);
        cairo_set_line_width(cr, 7);
        cairo_stroke(cr);
        catalog.add("countdown_bg.png", Sheet::Atlas, std::move(ring));
    }
}

} // namespace assetgen
