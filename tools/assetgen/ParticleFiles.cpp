/*
 * Turns one JSON source into the game's particle files. Two white pictures are drawn, saved as PNG
 * and encoded as text; then each file the game lists is assembled from the shared defaults
 * overlaid with its own definition. Values travel through one flat map from key to number, filled
 * while the JSON is read and then written out in the fixed order of the key table. The first
 * problem found ends the run with false, and outputs written before it stay on disk.
 */
#include "ParticleFiles.h"

#include "Draw.h"
#include "Icons.h"
#include "Picture.h"
#include "PlistWriter.h"
#include "manager/EffectFiles.h"
#include "engine/base/Log.h"

#include <rapidjson/document.h>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string_view>

namespace assetgen {
namespace {

// A file that cannot be opened gives an empty string, not an error. For the JSON source that shows
// up as a parse error in the caller. Binary mode matters because PNG files are read through here
// too.
std::string readText(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// Each three bytes become four characters of six bits. The loop condition adds to i rather than
// subtracting from size(), which is unsigned and would wrap round for inputs shorter than two
// bytes.
std::string base64(const std::string& bytes) {
    static const char* table = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        // The casts keep bytes of 128 and above from being sign-extended where char is signed,
        // which would set the bits of their neighbours in v.
        const unsigned v = (unsigned char)bytes[i] << 16 | (unsigned char)bytes[i + 1] << 8 | (unsigned char)bytes[i + 2];
        out += table[v >> 18 & 63];
        out += table[v >> 12 & 63];
        out += table[v >> 6 & 63];
        out += table[v & 63];
    }
    // One or two bytes are left over; the missing ones count as zero bits and '=' pads the group
    // to four characters. The single byte "M" (77) gives indexes 19 and 16, so "TQ==".
    if (i < bytes.size()) {
        unsigned v = (unsigned char)bytes[i] << 16;
        if (i + 1 < bytes.size()) v |= (unsigned char)bytes[i + 1] << 8;
        out += table[v >> 18 & 63];
        out += table[v >> 12 & 63];
        out += i + 1 < bytes.size() ? table[v >> 6 & 63] : '=';
        out += '=';
    }
    return out;
}

// Particle pictures are white, tinted by the particle colours.
Picture sparkPicture() {
    Picture picture(32, 32);
    glow(picture.cr(), 16, 16, 16, Rgb{1, 1, 1}, 1.0);
    return picture;
}

Picture starPicture() {
    Picture picture(32, 32);
    cairo_t* cr = picture.cr();
    // Drawn before the star, since cairo paints in call order and the solid shape has to lie on
    // top of its halo.
    glow(cr, 16, 16, 12, Rgb{1, 1, 1}, 0.6);
    starPath(cr, 16, 16.5, 15, 6, 5);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_fill(cr);
    return picture;
}

// The keys the format lists, written in this order; anything else in the source is refused so
// a misspelt key cannot silently fall back to the engine's default.
const char* const kKeys[] = {
    "maxParticles",
    "duration",
    "emissionRate",
    "angle",
    "angleVariance",
    "speed",
    "speedVariance",
    "emitterType",
    "gravityx",
    "gravityy",
    "radialAcceleration",
    "radialAccelVariance",
    "tangentialAcceleration",
    "tangentialAccelVariance",
    "maxRadius",
    "maxRadiusVariance",
    "minRadius",
    "minRadiusVariance",
    "rotatePerSecond",
    "rotatePerSecondVariance",
    "particleLifespan",
    "particleLifespanVariance",
    "startParticleSize",
    "startParticleSizeVariance",
    "finishParticleSize",
    "finishParticleSizeVariance",
    "rotationStart",
    "rotationStartVariance",
    "rotationEnd",
    "rotationEndVariance",
    "sourcePositionx",
    "sourcePositiony",
    "sourcePositionVariancex",
    "sourcePositionVariancey",
    "startColorRed",
    "startColorGreen",
    "startColorBlue",
    "startColorAlpha",
    "startColorVarianceRed",
    "startColorVarianceGreen",
    "startColorVarianceBlue",
    "startColorVarianceAlpha",
    "finishColorRed",
    "finishColorGreen",
    "finishColorBlue",
    "finishColorAlpha",
    "finishColorVarianceRed",
    "finishColorVarianceGreen",
    "finishColorVarianceBlue",
    "finishColorVarianceAlpha",
    "blendFuncSource",
    "blendFuncDestination",
};
// These are written as plist integers, all other keys as reals. A key added here must also stand
// in kKeys, because only that table is walked when writing.
const char* const kIntegerKeys[] = {"maxParticles", "emitterType", "blendFuncSource", "blendFuncDestination"};

bool isKnownKey(const std::string& key) {
    for (const char* known : kKeys) {
        if (key == known) return true;
    }
    // Short forms allowed in the source only: the two colours expand into their Red, Green and
    // Blue keys, and the texture is kept apart from the numbers.
    return key == "color" || key == "finishColor" || key == "texture";
}

bool isIntegerKey(const std::string& key) {
    for (const char* k : kIntegerKeys) {
        if (key == k) return true;
    }
    return false;
}

// Scales three JSON numbers from 0..255 to 0..1, so 255 becomes 1.0 and 51 becomes 0.2. On false,
// rgb may be partly filled and must not be used.
bool readColor(const rapidjson::Value& value, double rgb[3]) {
    if (!value.IsArray() || value.Size() != 3) return false;
    for (unsigned i = 0; i < 3; ++i) {
        if (!value[i].IsNumber()) return false;
        rgb[i] = value[i].GetDouble() / 255.0;
    }
    return true;
}

// Applies one object of keys onto the settings; false on an unknown key or a wrong type.
bool applyKeys(const rapidjson::Value& object, const std::string& where, std::map<std::string, double>& numbers,
               std::string& texture) {
    // Members by index: comparing rapidjson's member iterators is ambiguous under C++20.
    for (rapidjson::SizeType i = 0; i < object.MemberCount(); ++i) {
        const auto& member = object.MemberBegin()[i];
        const std::string key = member.name.GetString();
        if (!isKnownKey(key)) {
            engine::log("assetgen: particle %s: unknown key %s", where.c_str(), key.c_str());
            return false;
        }
        if (key == "texture") {
            if (!member.value.IsString()) return false;
            texture = member.value.GetString();
        } else if (key == "color" || key == "finishColor") {
            double rgb[3];
            if (!readColor(member.value, rgb)) {
                engine::log("assetgen: particle %s: %s must be [r, g, b]", where.c_str(), key.c_str());
                return false;
            }
            // Alpha is not part of the short form and has to come from its own key. Members apply
            // in source order, so a startColorRed after "color" replaces the red set here, while
            // one before it is overwritten.
            const std::string prefix = key == "color" ? "startColor" : "finishColor";
            numbers[prefix + "Red"] = rgb[0];
            numbers[prefix + "Green"] = rgb[1];
            numbers[prefix + "Blue"] = rgb[2];
            // Only the current object is looked at, so a file that sets just "color" also replaces
            // a finish colour taken from the defaults. With [255, 51, 0] the start is 1.0, 0.2, 0
            // and the finish 0.8, 0.16, 0.
            if (key == "color" && !object.HasMember("finishColor")) {
                // Without its own finish colour a burst fades out in a deeper shade of its colour.
                numbers["finishColorRed"] = rgb[0] * 0.8;
                numbers["finishColorGreen"] = rgb[1] * 0.8;
                numbers["finishColorBlue"] = rgb[2] * 0.8;
            }
        } else {
            if (!member.value.IsNumber()) {
                engine::log("assetgen: particle %s: %s must be a number", where.c_str(), key.c_str());
                return false;
            }
            numbers[key] = member.value.GetDouble();
        }
    }
    return true;
}

} // namespace

bool writeParticleFiles(const std::string& listPath, const std::string& resourcesDir,
                        std::vector<std::string>& written) {
    rapidjson::Document doc;
    const std::string text = readText(listPath);
    doc.Parse(text.c_str());
    // The order of the tests matters: members may only be looked up on an object, and
    // doc["defaults"] needs the member to exist, which HasMember settles first.
    if (doc.HasParseError() || !doc.IsObject() || !doc.HasMember("defaults") || !doc["defaults"].IsObject() ||
        !doc.HasMember("files") || !doc["files"].IsObject()) {
        engine::log("assetgen: %s is not a particle list", listPath.c_str());
        return false;
    }
    const std::string folder = resourcesDir + "/res/particle/";
    // Picture can be moved but not copied, so the map is filled with emplace; an initializer list
    // would need copies. The lambda lets the finished map be const.
    const std::map<std::string, Picture> pictures = [] {
        std::map<std::string, Picture> all;
        all.emplace("spark", sparkPicture());
        all.emplace("star", starPicture());
        return all;
    }();
    std::map<std::string, std::string> pngData;
    for (const auto& [name, picture] : pictures) {
        const std::string path = folder + name + ".png";
        if (!picture.writePng(path)) return false;
        // The bytes are read back from the file just written, so the inline data and the picture
        // file hold the same PNG. It is encoded once here and reused by every particle file with
        // that texture.
        pngData[name] = base64(readText(path));
    }

    // The game's list says which files there are; the definitions say how each looks. A file
    // without a definition, or a definition of a file the game does not play, is a mistake.
    const rapidjson::Value& files = doc["files"];
    for (auto defined = files.MemberBegin(); defined != files.MemberEnd(); ++defined) {
        // A view into the document's own memory, valid while doc lives. The log call below makes a
        // std::string of it because %s needs a terminated string.
        const std::string_view name(defined->name.GetString(), defined->name.GetStringLength());
        bool played = false;
        for (const char* file : effectfiles::PARTICLES) played = played || effectfiles::particleName(file) == name;
        if (!played) {
            engine::log("assetgen: %s defines particle %s, which the game does not play", listPath.c_str(),
                        std::string(name).c_str());
            return false;
        }
    }
    for (const char* listed : effectfiles::PARTICLES) {
        const std::string name(effectfiles::particleName(listed));
        const auto file = files.FindMember(name.c_str());
        if (file == files.MemberEnd()) {
            engine::log("assetgen: %s has no definition of particle %s", listPath.c_str(), name.c_str());
            return false;
        }
        // Fresh for each file, so no value carries over from the one before.
        std::map<std::string, double> numbers;
        std::string texture;
        // Defaults go first so that the file's own keys overwrite them: a default speed of 100 and
        // a file speed of 250 leave 250 in the map.
        if (!file->value.IsObject() || !applyKeys(doc["defaults"], "defaults", numbers, texture) ||
            !applyKeys(file->value, name, numbers, texture)) {
            return false;
        }
        // Also catches a texture that neither the defaults nor the file names. Past this point the
        // lookup in pngData finds an existing entry.
        if (pngData.count(texture) == 0) {
            engine::log("assetgen: particle %s: unknown texture %s", name.c_str(), texture.c_str());
            return false;
        }
        PlistWriter plist;
        plist.beginDict();
        for (const char* key : kKeys) {
            // Every key of the table needs a value from the defaults or the file; a gap is refused
            // rather than left out of the output.
            const auto found = numbers.find(key);
            if (found == numbers.end()) {
                engine::log("assetgen: particle %s: no value for %s", name.c_str(), key);
                return false;
            }
            plist.key(key);
            if (isIntegerKey(key)) {
                // Rounds to the nearest whole number, halves away from zero: 2.5 becomes 3, where
                // a plain cast would give 2.
                plist.integer(std::llround(found->second));
            } else {
                plist.real(found->second);
            }
        }
        plist.key("textureFileName");
        plist.string("particle/" + texture + ".png");
        plist.key("textureImageData");
        plist.string(pngData[texture]);
        plist.endDict();
        const std::string path = resourcesDir + "/res/" + listed;
        std::ofstream out(path, std::ios::binary);
        out << plist.finish();
        // A failed open leaves the stream in a failed state as well, so this one test covers both
        // opening and writing. The stream does not create missing folders.
        if (!out) {
            engine::log("assetgen: cannot write %s", path.c_str());
            return false;
        }
        // Appended without clearing, so the caller's earlier entries remain. After a false return
        // it still names the files completed before the failure.
        written.push_back(listed);
    }
    return true;
}

} // namespace assetgen
