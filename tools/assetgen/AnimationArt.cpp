/*
 * Turns a JSON list of frame animations into numbered pictures for the frame atlas.
 * loadAnimationList checks the document and fills a list of recipes; drawAnimations then finds
 * each recipe's style in a table of drawing functions and calls that function once per frame. The
 * drawing functions keep nothing between calls: each works out the whole pose from t, from the
 * frame index or from both, on a picture made for that frame. Problems in either step are logged
 * and returned as false.
 */
#include "AnimationArt.h"

#include "Icons.h"
#include "Palette.h"
#include "engine/base/Log.h"

#include <rapidjson/document.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

namespace assetgen {
namespace {

// t runs from 0 on the first frame to 1 on the last.
using FrameStyle = std::function<void(cairo_t* cr, double w, double h, double t, int index)>;

// Starts fast and slows to a stop: t = 0.5 already gives 0.75. It expects t in 0..1; past 1 the
// value would fall again.
double easeOut(double t) { return 1 - (1 - t) * (1 - t); }
double clamp01(double v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }

// The life cell survives a hit: a green ring spreads, a heart pops and sparkles fly out.
void lifeBurst(cairo_t* cr, double w, double h, double t, int) {
    const double cx = w / 2, cy = h / 2;
    // The radius grows from 20 to 75 while the line thins from 12 to 2 and fades to nothing.
    const double ring = 20 + easeOut(t) * 55;
    cairo_arc(cr, cx, cy, ring, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 0.45, 1, 0.55, 0.9 * (1 - t));
    cairo_set_line_width(cr, 10 * (1 - t) + 2);
    cairo_stroke(cr);
    glow(cr, cx, cy, 30 + 30 * t, Rgb::bytes(150, 255, 170), 0.7 * (1 - t));
    // The heart swells from 22 to 48.4 at t = 0.4, then shrinks to about 38. Both branches give
    // 1.1 at 0.4, so the size does not jump there.
    const double heart = 44 * (t < 0.4 ? 0.5 + t * 1.5 : 1.1 - (t - 0.4) * 0.4);
    // Drawn as a group so that the fade below applies to the finished heart, not to each
    // overlapping part of it.
    cairo_push_group(cr);
    drawHeart(cr, cx, cy - t * 10, heart, Rgb::bytes(255, 70, 100));
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, t < 0.7 ? 1.0 : (1 - t) / 0.3);
    for (int i = 0; i < 8; ++i) {
        const double a = i * M_PI / 4 + 0.3;
        const double r = 18 + easeOut(t) * 52;
        drawSparkle(cr, cx + r * std::cos(a), cy + r * std::sin(a), 16 * (1 - t * 0.6), Rgb{1, 1, 0.8},
                    1 - t * 0.8);
    }
}

// The new-best mark: a red starburst badge that pops in and settles. Its word is not drawn in:
// the result panel writes it over the badge in the player's language, popping along.
void newRecord(cairo_t* cr, double w, double h, double t, int) {
    const double cx = w / 2, cy = h / 2;
    // Overshoots from 0.2 to 1.2 at t = 0.5 and settles at exactly 1, where the turn below has
    // also reached 0, so the last frame is the badge at rest.
    const double scale = t < 0.5 ? 0.2 + t * 2.0 : 1.2 - (t - 0.5) * 0.4;
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, scale, scale);
    cairo_rotate(cr, (1 - t) * -0.5);
    glow(cr, 0, 0, 60, Rgb::bytes(255, 230, 120), 0.5);
    starPath(cr, 0, 0, 42, 32, 14);
    setColor(cr, Rgb::bytes(230, 40, 50));
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, 1, 0.9, 0.4);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    cairo_restore(cr);
    if (t > 0.5) drawSparkle(cr, cx + 50, cy - 28, 22 * (t - 0.5) * 2, Rgb{1, 1, 1}, 1);
}

// The welcome title's shine: a soft diagonal gleam sweeps over the logo and sparkles twinkle.
void titleShine(cairo_t* cr, double w, double h, double t, int index) {
    // The band reaches from x - 30 to x + 70. At t = 0 it ends at -10 and at t = 1 it begins at w
    // + 50, so it is outside the picture on the first and last frames and a repeat shows no jump.
    const double x = -80 + t * (w + 160);
    cairo_save(cr);
    cairo_move_to(cr, x - 30, h);
    cairo_line_to(cr, x + 30, 0);
    cairo_line_to(cr, x + 70, 0);
    cairo_line_to(cr, x + 10, h);
    cairo_close_path(cr);
    cairo_pattern_t* gleam = cairo_pattern_create_linear(x - 30, 0, x + 70, 0);
    cairo_pattern_add_color_stop_rgba(gleam, 0, 1, 1, 1, 0);
    cairo_pattern_add_color_stop_rgba(gleam, 0.5, 1, 1, 1, 0.45);
    cairo_pattern_add_color_stop_rgba(gleam, 1, 1, 1, 1, 0);
    cairo_set_source(cr, gleam);
    cairo_fill(cr);
    cairo_pattern_destroy(gleam);
    cairo_restore(cr);
    const double spots[][2] = {{0.12, 0.25}, {0.86, 0.2}, {0.3, 0.85}, {0.7, 0.82}, {0.5, 0.12}};
    for (int i = 0; i < 5; ++i) {
        // Two twinkles per 17 frames, counted by index and not by t, with each spot shifted by
        // 0.37 of a cycle. The sine is 0 where the phase wraps, so a sparkle restarts unseen.
        const double phase = std::fmod(index / 17.0 * 2 + i * 0.37, 1.0);
        const double a = std::sin(phase * M_PI);
        drawSparkle(cr, spots[i][0] * w, spots[i][1] * h, 26 * a, Rgb{1, 1, 0.85}, a);
    }
}

// Loading: eight dots in a ring, the bright one going round.
void spinner(cairo_t* cr, double w, double h, double, int index) {
    const double cx = w / 2, cy = h / 2;
    for (int i = 0; i < 8; ++i) {
        const double a = -M_PI / 2 + i * M_PI / 4;
        // How many steps ago the bright dot was here. At index 3, dot 3 has age 0, dot 2 age 1 and
        // dot 4 age 7; adding 8 keeps the remainder from going negative. The pattern repeats every
        // 8 frames.
        const int age = (index - i + 8) % 8;
        const double alpha = 1.0 - age * 0.11;
        const double r = 7 - age * 0.5;
        cairo_arc(cr, cx + 25 * std::cos(a), cy + 25 * std::sin(a), r, 0, 2 * M_PI);
        cairo_set_source_rgba(cr, 1, 1, 1, alpha);
        cairo_fill(cr);
    }
}

// The notice on the skill button: a red "!" badge that bounces and pulses.
void notice(cairo_t* cr, double w, double h, double t, int) {
    // The absolute value makes two hops of 7 pixels, landing at t = 0, 0.5 and 1, so the first and
    // last frames match.
    const double bounce = std::fabs(std::sin(t * 2 * M_PI)) * 7;
    const double pulse = 1 + 0.08 * std::sin(t * 4 * M_PI);
    const double cx = w / 2, cy = h / 2 + 3 - bounce;
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, pulse, pulse);
    cairo_arc(cr, 0, 1.5, 19, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.3);
    cairo_fill(cr);
    cairo_arc(cr, 0, 0, 19, 0, 2 * M_PI);
    fillVertical(cr, -19, 19, Rgb::bytes(255, 90, 80), Rgb::bytes(210, 20, 30));
    // The circle is added again because fillVertical clears the path.
    cairo_arc(cr, 0, 0, 19, 0, 2 * M_PI);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    TextStyle style;
    style.size = 24;
    drawText(cr, "!", 0, 0, style);
    cairo_restore(cr);
}

// The tapping hand of the shooting guide: it presses down twice and a ripple spreads where the
// fingertip lands. The fingertip lands on the middle of the frame.
void tap(cairo_t* cr, double w, double h, double t, int) {
    const double cx = w / 2, cy = h / 2;
    // Two presses per run. At t = 1 the phase is back at 0, the same pose as the first frame.
    const double phase = std::fmod(t * 2, 1.0);
    // Goes down until 0.35, holds until 0.55, then lets go. The ripple starts at 0.3, just before
    // the press is complete.
    const double press = phase < 0.35 ? phase / 0.35 : (phase < 0.55 ? 1 : 1 - (phase - 0.55) / 0.45);
    if (phase > 0.3) {
        const double r = (phase - 0.3) / 0.7;
        cairo_arc(cr, cx, cy, 12 + r * 50, 0, 2 * M_PI);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.8 * (1 - r));
        cairo_set_line_width(cr, 5 * (1 - r) + 1);
        cairo_stroke(cr);
    }
    const double scale = 1.0 - press * 0.1;
    cairo_save(cr);
    // At full press the hand's centre is 44 below the middle, and the 0.9 scale brings the top of
    // its 100-pixel square 45 above that centre, about on the ripple's middle. Released, the hand
    // sits 22 lower.
    cairo_translate(cr, cx + 4, cy + 44 + (1 - press) * 22);
    cairo_scale(cr, scale, scale);
    drawFinger(cr, 0, 0, 100);
    cairo_restore(cr);
}

// The swiping finger of the skill guide: it slides from the bottom to the top of the frame,
// leaving a fading trail, then fades out at the top.
void swipe(cairo_t* cr, double w, double h, double t, int) {
    const double cx = w / 2;
    // The slide is over at t = 0.85; the clamp holds the finger at the top while it fades.
    const double travel = easeOut(clamp01(t / 0.85));
    // From h - 70 at the start to 50 at the end, whatever the frame height.
    const double tipY = h - 70 - travel * (h - 120);
    // Falls to 0.3 on the last frame, not to 0; the trail uses the same factor.
    const double fade = t > 0.85 ? 1 - (t - 0.85) / 0.15 * 0.7 : 1;
    cairo_move_to(cr, cx, h - 60);
    cairo_line_to(cr, cx, tipY);
    cairo_pattern_t* trail = cairo_pattern_create_linear(0, h - 60, 0, tipY);
    cairo_pattern_add_color_stop_rgba(trail, 0, 1, 1, 1, 0);
    cairo_pattern_add_color_stop_rgba(trail, 1, 1, 1, 1, 0.75 * fade);
    cairo_set_source(cr, trail);
    cairo_set_line_width(cr, 16);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    cairo_pattern_destroy(trail);
    cairo_push_group(cr);
    drawFinger(cr, cx + 4, tipY + 50, 96);
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, fade);
}

// The gift box of the result panel: it wiggles, its lid hops and sparkles come out.
void gift(cairo_t* cr, double w, double h, double t, int) {
    const double wiggle = std::sin(t * 4 * M_PI) * 0.12 * (1 - t * 0.5);
    // The negative half of the sine is cut off, so the lid hops in the first half and stays shut
    // in the second.
    const double hop = std::max(0.0, std::sin(t * 2 * M_PI)) * 0.18;
    cairo_save(cr);
    // The origin lies 34 below the box's centre, so the box rocks about a point low down instead
    // of its middle.
    cairo_translate(cr, w / 2, h / 2 + 40);
    cairo_rotate(cr, wiggle);
    drawGift(cr, 0, -34, 96, hop);
    cairo_restore(cr);
    for (int i = 0; i < 3; ++i) {
        // The three sparkles run a third of a cycle apart; size and opacity are 0 where p wraps,
        // which hides the jump back down.
        const double p = std::fmod(t + i / 3.0, 1.0);
        drawSparkle(cr, w / 2 + (i - 1) * 34, h * 0.32 - p * 30, 20 * std::sin(p * M_PI), Rgb{1, 1, 0.8},
                    std::sin(p * M_PI));
    }
}

const std::map<std::string, FrameStyle>& styles() {
    // The keys are the style names used in the list; a new drawing function can be chosen there
    // once it has an entry here.
    static const std::map<std::string, FrameStyle> all = {
        {"lifeBurst", lifeBurst},
        {"newRecord", newRecord},
        {"titleShine", titleShine},
        {"spinner", spinner},
        {"notice", notice},
        {"tap", tap},
        {"swipe", swipe},
        {"gift", gift},
    };
    return all;
}

} // namespace

std::string animationFrameName(const std::string& name, int index) {
    char digits[16];
    std::snprintf(digits, sizeof digits, index <= 9 ? "0%d" : "%d", index);
    return name + digits + ".png";
}

// Appends to out without clearing it. When an entry is refused, the recipes read before it stay in
// out, so use the list only after true.
bool loadAnimationList(const std::string& path, std::vector<AnimationRecipe>& out) {
    std::ifstream file(path);
    if (!file) {
        engine::log("assetgen: cannot read %s", path.c_str());
        return false;
    }
    std::stringstream text;
    text << file.rdbuf();
    rapidjson::Document doc;
    doc.Parse(text.str().c_str());
    if (doc.HasParseError() || !doc.IsObject() || !doc.HasMember("animations") || !doc["animations"].IsArray()) {
        engine::log("assetgen: %s is not an animation list", path.c_str());
        return false;
    }
    for (const auto& item : doc["animations"].GetArray()) {
        // Each HasMember comes before its [], because RapidJSON asserts on a missing member. IsInt
        // also refuses 12.0 and "12".
        if (!item.IsObject() || !item.HasMember("name") || !item["name"].IsString() || !item.HasMember("frames") ||
            !item["frames"].IsInt() || !item.HasMember("width") || !item["width"].IsInt() ||
            !item.HasMember("height") || !item["height"].IsInt() || !item.HasMember("style") ||
            !item["style"].IsString()) {
            engine::log("assetgen: %s: an animation needs name, frames, width, height and style", path.c_str());
            return false;
        }
        AnimationRecipe recipe{item["name"].GetString(), item["frames"].GetInt(), item["width"].GetInt(),
                               item["height"].GetInt(), item["style"].GetString()};
        if (recipe.frames < 1 || recipe.width < 1 || recipe.height < 1) {
            engine::log("assetgen: %s: animation %s has no frames or no size", path.c_str(), recipe.name.c_str());
            return false;
        }
        out.push_back(recipe);
    }
    return true;
}

// Stops at the first unknown style; pictures of the recipes before it are already in the catalogue
// by then.
bool drawAnimations(ArtCatalog& catalog, const std::vector<AnimationRecipe>& recipes) {
    for (const auto& recipe : recipes) {
        const auto style = styles().find(recipe.style);
        if (style == styles().end()) {
            engine::log("assetgen: animation %s has the unknown style %s", recipe.name.c_str(), recipe.style.c_str());
            return false;
        }
        for (int i = 1; i <= recipe.frames; ++i) {
            Picture frame(recipe.width, recipe.height);
            // Five frames give 0, 0.25, 0.5, 0.75 and 1. A single frame gets 0, which avoids
            // dividing by zero. Names count from 1, the index passed to the style from 0.
            const double t = recipe.frames > 1 ? (i - 1) / double(recipe.frames - 1) : 0.0;
            style->second(frame.cr(), recipe.width, recipe.height, t, i - 1);
            catalog.add(animationFrameName(recipe.name, i), Sheet::Frames, std::move(frame));
        }
    }
    return true;
}

} // namespace assetgen
