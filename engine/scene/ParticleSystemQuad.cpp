/*
 * Loads a particle effect, steps its emitter once per update and draws each particle as a rotated
 * square. init turns the dictionary into settings, looks for the texture in a file or embedded as
 * Base64, and gives the emitter its seed. update and draw both pass the node's position as the
 * origin, which lets the emitter keep free particles in place while the node moves. A texture that
 * cannot be found is logged and does not stop the effect.
 */
#include "engine/scene/ParticleSystemQuad.h"

#include "engine/base/Log.h"
#include "engine/render/Renderer.h"
#include "engine/base/FileUtils.h"
#include "engine/resource/Image.h"
#include "engine/resource/Plist.h"
#include "engine/render/TextureCache.h"

#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>

namespace engine {

namespace {

constexpr float kDegreesToRadians = 3.14159265358979323846f / 180.0f;
// An embedded picture that inflates beyond this is refused (a tiny file must not claim memory).
constexpr size_t kMaxEmbeddedImageBytes = 16u * 1024u * 1024u;

// Standard Base64 (white space skipped); empty on any other character.
std::vector<uint8_t> decodeBase64(const std::string& text) {
    std::vector<uint8_t> out;
    out.reserve(text.size() * 3 / 4);
    uint32_t buffer = 0;
    int bits = 0;
    for (char ch : text) {
        int value;
        if (ch >= 'A' && ch <= 'Z') value = ch - 'A';
        else if (ch >= 'a' && ch <= 'z') value = ch - 'a' + 26;
        else if (ch >= '0' && ch <= '9') value = ch - '0' + 52;
        else if (ch == '+') value = 62;
        else if (ch == '/') value = 63;
        else if (ch == '=') break;
        else if (ch == ' ' || ch == '\n' || ch == '\r' || ch == '\t') continue;
        else return {};
        // Each character adds 6 bits and a byte leaves as soon as 8 are there: T (19) and W (22)
        // give 1238 with 12 bits, 1238 >> 4 is 77, and 4 bits wait for the next character. Older
        // bits still in the buffer are cut off by the mask.
        buffer = (buffer << 6) | static_cast<uint32_t>(value);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<uint8_t>((buffer >> bits) & 0xff));
        }
    }
    return out;
}

// Inflates gzip or zlib data; returns the bytes unchanged when they are not compressed.
std::vector<uint8_t> inflateIfCompressed(const std::vector<uint8_t>& data) {
    const bool gzip = data.size() >= 2 && data[0] == 0x1f && data[1] == 0x8b;
    // The two bytes of a zlib header, read as one number, must divide by 31: 0x789c is 30876 = 31
    // × 996.
    const bool zlibHeader = data.size() >= 2 && data[0] == 0x78 && ((data[0] << 8) | data[1]) % 31 == 0;
    if (!gzip && !zlibHeader) return data;
    z_stream stream{};
    // 15 selects the largest window and the added 32 lets zlib detect a gzip or zlib header by
    // itself.
    if (inflateInit2(&stream, 15 + 32) != Z_OK) return {};
    std::vector<uint8_t> out;
    uint8_t chunk[16384];
    stream.next_in = const_cast<Bytef*>(data.data());
    stream.avail_in = static_cast<uInt>(data.size());
    int result = Z_OK;
    while (result == Z_OK) {
        stream.next_out = chunk;
        stream.avail_out = sizeof chunk;
        result = inflate(&stream, Z_NO_FLUSH);
        if (result != Z_OK && result != Z_STREAM_END) break;
        out.insert(out.end(), chunk, chunk + (sizeof chunk - stream.avail_out));
        // Checked after each chunk, so the output passes the limit by at most 16384 bytes. Leaving
        // with break still reaches inflateEnd, which frees zlib's memory.
        if (out.size() > kMaxEmbeddedImageBytes) {
            result = Z_MEM_ERROR;
            break;
        }
    }
    inflateEnd(&stream);
    // Truncated or damaged data does not reach Z_STREAM_END, so partial output is dropped.
    return result == Z_STREAM_END ? out : std::vector<uint8_t>{};
}

std::string folderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    // Keeps the slash because loadTexture puts the name right behind it: fx/fire.plist gives fx/,
    // and a bare file name gives an empty folder.
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

} // namespace

ParticleSystemQuad* ParticleSystemQuad::create(const std::string& plistFile) {
    const PlistValue dictionary = loadPlistFile(plistFile);
    if (!dictionary.isDict()) {
        log("particle file %s could not be read", plistFile.c_str());
        return nullptr;
    }
    return createAutoreleased<ParticleSystemQuad>(dictionary, folderOf(plistFile));
}

ParticleSystemQuad* ParticleSystemQuad::create(const PlistValue& dictionary, const std::string& textureFolder) {
    return createAutoreleased<ParticleSystemQuad>(dictionary, textureFolder);
}

bool ParticleSystemQuad::init(const PlistValue& dictionary, const std::string& textureFolder) {
    if (!Node::init()) return false;
    ParticleSettings settings = ParticleSettings::fromDictionary(dictionary);
    // The blend mode and texture have to be taken from settings before it is moved into the
    // emitter below.
    blend_ = settings.blend;
    loadTexture(settings, textureFolder);
    // Never seeded from the clock: each system takes the next number of a process-wide count,
    // so bursts differ from each other while a replayed game shows the same ones.
    static uint32_t systemsMade = 0;
    // The unsigned product wraps, and since the factor is odd, different counts give different
    // seeds until the counter itself wraps.
    const uint32_t seed = 0x9e3779b9u * ++systemsMade;
    emitter_ = ParticleEmitter(std::move(settings), seed);
    // Nothing to emit: finished from the start, so an auto-removing system goes away.
    if (emitter_.settings().maxParticles == 0 || emitter_.settings().emissionRate <= 0.0f) emitter_.stopSystem();
    scheduleUpdate();
    return true;
}

void ParticleSystemQuad::loadTexture(const ParticleSettings& settings, const std::string& textureFolder) {
    TextureCache& cache = TextureCache::getInstance();
    FileUtils& files = FileUtils::getInstance();
    const std::string& name = settings.textureFileName;
    if (!name.empty()) {
        // Found through the search paths, or beside the particle file.
        std::string path = files.fullPathForFilename(name);
        if (path.empty() && !textureFolder.empty()) path = files.fullPathForFilename(textureFolder + name);
        if (!path.empty()) texture_ = cache.addImage(path);
        // A file that was found but did not load also goes on to the embedded picture.
        if (texture_) return;
    }
    if (!settings.textureImageData.empty()) {
        // The key holds the name and a hash of the encoded text, so systems with the same name and
        // embedded picture can share one cached texture without decoding it again.
        const std::string key = "particle-embedded:" + name + ":" +
                                std::to_string(std::hash<std::string>{}(settings.textureImageData));
        if (Texture2D* cached = cache.getTextureForKey(key)) {
            texture_ = cached;
            return;
        }
        const std::vector<uint8_t> bytes = inflateIfCompressed(decodeBase64(settings.textureImageData));
        Image image;
        if (!bytes.empty() && image.initWithImageData(bytes.data(), bytes.size())) {
            texture_ = cache.addImage(std::move(image), key);
            if (texture_) return;
        }
    }
    if (!name.empty() || !settings.textureImageData.empty()) {
        log("particle texture %s not found and no usable embedded picture; drawing plain squares",
            name.c_str());
    }
}

void ParticleSystemQuad::update(float dt) {
    emitter_.update(dt, getPosition());
    if (autoRemoveOnFinish_ && emitter_.isFinished() && getParent() != nullptr) {
        // Removal hands the parent's reference to the autorelease pool: this object lives on
        // until the end of the frame, so returning from here is safe.
        removeFromParentAndCleanup(true);
    }
}

void ParticleSystemQuad::draw(Renderer* renderer, const AffineTransform& nodeToWorld) {
    const auto& particles = emitter_.particles();
    if (renderer == nullptr || particles.empty()) return;
    const float opacity = static_cast<float>(getDisplayedOpacity()) / 255.0f;
    const Vec2 origin = getPosition();

    vertices_.resize(particles.size() * 4);
    indices_.resize(particles.size() * 6);
    for (size_t i = 0; i < particles.size(); ++i) {
        const Particle& p = particles[i];
        const Vec2 centre = emitter_.drawPosition(p, origin);
        const float half = p.size * 0.5f;
        // Spin is clockwise in degrees, like node rotation.
        const float radians = -p.rotation * kDegreesToRadians;
        // c and s already include half the size, so the corners need only sums: size 10 without
        // rotation gives c = 5, s = 0 and corners from (-5, -5) to (5, 5).
        const float c = std::cos(radians) * half;
        const float s = std::sin(radians) * half;
        Color4F tint = p.color;
        // Changes the copy, so the node's opacity does not build up in the particle from frame to
        // frame.
        tint.a *= opacity;
        const Color4B color = tint.toColor4B();
        // Corners bottom-left, bottom-right, top-right, top-left; v runs down the picture.
        const Vec2 corners[4] = {{-c + s, -s - c}, {c + s, s - c}, {c - s, s + c}, {-c - s, -s + c}};
        const Vec2 uv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
        for (int k = 0; k < 4; ++k) vertices_[4 * i + k] = RenderVertex(centre + corners[k], color, uv[k]);
        const auto base = static_cast<uint32_t>(4 * i);
        // Two triangles share the diagonal from bottom-left to top-right; the second particle has
        // base 4 and indices 4, 5, 6, 4, 6, 7.
        const uint32_t quad[6] = {base, base + 1, base + 2, base, base + 2, base + 3};
        std::copy(quad, quad + 6, indices_.begin() + static_cast<std::ptrdiff_t>(6 * i));
    }
    renderer->drawTriangles(texture_.get(), blend_, vertices_.data(), static_cast<uint32_t>(vertices_.size()),
                            indices_.data(), static_cast<uint32_t>(indices_.size()), nodeToWorld);
}

} // namespace engine
