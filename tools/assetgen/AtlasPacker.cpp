/*
 * Arranges pictures in one texture and writes it out with a property list describing each frame.
 * packAtlas measures and sorts the frames, tries every power-of-two width up to the limit and
 * keeps the best layout; writeAtlas then copies the pixels to those positions and records the same
 * rectangles. The packed frames only point at their pictures, so the catalogue must stay alive and
 * unchanged between the two calls.
 */
#include "AtlasPacker.h"

#include "PlistWriter.h"
#include "engine/base/Log.h"

#include <algorithm>
#include <fstream>
#include <map>

namespace assetgen {
namespace {

constexpr int kPadding = 2; // transparent pixels between frames, so filtering never bleeds

// Places the frames on shelves of a texture of the given width; returns the height used,
// or -1 when a frame is wider than the texture.
int shelfPack(std::vector<PackedFrame>& frames, int width) {
    int x = kPadding, y = kPadding, shelfHeight = 0;
    for (auto& frame : frames) {
        const int w = frame.trimmed.width, h = frame.trimmed.height;
        // Padding is needed on both sides: in a texture 64 wide, a frame of 60 still fits and one
        // of 61 does not.
        if (w + 2 * kPadding > width) return -1;
        // Starts a new shelf below the tallest frame of the current one when this frame and its
        // right padding would cross the edge.
        if (x + w + kPadding > width) {
            y += shelfHeight + kPadding;
            x = kPadding;
            shelfHeight = 0;
        }
        frame.x = x;
        frame.y = y;
        x += w + kPadding;
        shelfHeight = std::max(shelfHeight, h);
    }
    // Includes the padding under the last shelf; an empty list gives 4.
    return y + shelfHeight + kPadding;
}

int nextPowerOfTwo(int v) {
    int p = 1;
    while (p < v) p *= 2;
    return p;
}

} // namespace

bool packAtlas(const std::vector<const ArtPiece*>& pieces, bool trim, int maxSide, PackedAtlas& out) {
    std::vector<PackedFrame> frames;
    for (const ArtPiece* piece : pieces) {
        PackedFrame frame;
        frame.piece = piece;
        // Without trimming the rectangle covers the whole picture, so the offset written later
        // comes out as 0.
        frame.trimmed = trim ? opaqueBounds(piece->picture)
                             : PixelRect{0, 0, piece->picture.width(), piece->picture.height()};
        frames.push_back(frame);
    }
    // Tallest first, then widest, then by name: a stable order keeps the output deterministic.
    std::sort(frames.begin(), frames.end(), [](const PackedFrame& a, const PackedFrame& b) {
        // The name must decide the last tie, since std::sort promises no order between equal
        // elements.
        if (a.trimmed.height != b.trimmed.height) return a.trimmed.height > b.trimmed.height;
        if (a.trimmed.width != b.trimmed.width) return a.trimmed.width > b.trimmed.width;
        return a.piece->name < b.piece->name;
    });
    long best = -1;
    for (int width = 64; width <= maxSide; width *= 2) {
        // Each width works on its own copy, because shelfPack writes the positions into the
        // frames.
        std::vector<PackedFrame> trial = frames;
        const int used = shelfPack(trial, width);
        if (used < 0) continue;
        const int height = nextPowerOfTwo(used);
        if (height > maxSide) continue;
        // On equal areas the squarer texture wins: 128 x 128 replaces 64 x 256. On a full tie,
        // such as 128 x 256 and 256 x 128, the narrower one tried first stays.
        const long area = static_cast<long>(width) * height;
        // Prefer the smaller area, then the squarer texture.
        if (best < 0 || area < best || (area == best && std::abs(width - height) < std::abs(out.width - out.height))) {
            best = area;
            out.width = width;
            out.height = height;
            out.frames = std::move(trial);
        }
    }
    if (best < 0) {
        // out has not been touched when nothing fits.
        engine::log("assetgen: the pictures do not fit a %d x %d texture", maxSide, maxSide);
        return false;
    }
    return true;
}

bool writeAtlas(const PackedAtlas& atlas, const std::string& plistPath, const std::string& texturePath,
                const std::string& textureName) {
    Picture texture(atlas.width, atlas.height);
    if (!texture.valid()) return false;
    cairo_t* cr = texture.cr();
    // SOURCE copies colour and alpha as they are instead of blending them with the texture.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    for (const auto& frame : atlas.frames) {
        frame.piece->picture.flush();
        // Shifts the picture so that its trimmed corner lands on the frame position: a trim at
        // (10, 5) placed at (2, 2) puts the picture's origin at (-8, -3). The rectangle then keeps
        // the rest of the picture out.
        cairo_set_source_surface(cr, frame.piece->picture.surface(), frame.x - frame.trimmed.x,
                                 frame.y - frame.trimmed.y);
        cairo_rectangle(cr, frame.x, frame.y, frame.trimmed.width, frame.trimmed.height);
        cairo_fill(cr);
    }
    if (!texture.writePng(texturePath)) return false;

    // Frames in name order, so the property list does not depend on the packing order.
    std::map<std::string, const PackedFrame*> byName;
    for (const auto& frame : atlas.frames) byName[frame.piece->name] = &frame;

    PlistWriter plist;
    plist.beginDict();
    plist.key("frames");
    plist.beginDict();
    for (const auto& [name, frame] : byName) {
        const double sourceW = frame->piece->picture.width(), sourceH = frame->piece->picture.height();
        const PixelRect& t = frame->trimmed;
        // Distance from the centre of the full picture to the centre of the trimmed part: width
        // 100 with a trim at x = 10, 40 wide, gives 30 - 50 = -20.
        const double offsetX = (t.x + t.width / 2.0) - sourceW / 2.0;
        // Here up is positive, the reverse of pixel rows: height 100 with a trim at y = 10, 20
        // high, gives 50 - 20 = 30.
        const double offsetY = sourceH / 2.0 - (t.y + t.height / 2.0);
        plist.key(name);
        plist.beginDict();
        plist.key("frame");
        plist.string(PlistWriter::rect(frame->x, frame->y, t.width, t.height));
        plist.key("offset");
        plist.string(PlistWriter::pair(offsetX, offsetY));
        plist.key("rotated");
        plist.boolean(false);
        plist.key("sourceColorRect");
        plist.string(PlistWriter::rect(t.x, t.y, t.width, t.height));
        plist.key("sourceSize");
        plist.string(PlistWriter::pair(sourceW, sourceH));
        plist.endDict();
    }
    plist.endDict();
    plist.key("metadata");
    plist.beginDict();
    plist.key("format");
    plist.integer(2);
    plist.key("size");
    plist.string(PlistWriter::pair(atlas.width, atlas.height));
    plist.key("textureFileName");
    plist.string(textureName);
    plist.endDict();
    plist.endDict();

    std::ofstream file(plistPath, std::ios::binary);
    file << plist.finish();
    // A failed open also ends up here, since the stream stays in its failed state. The texture has
    // already been written by then.
    if (!file) {
        engine::log("assetgen: cannot write %s", plistPath.c_str());
        return false;
    }
    return true;
}

} // namespace assetgen
