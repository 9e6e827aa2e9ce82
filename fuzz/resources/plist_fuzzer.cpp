// Property lists come from files a player's device may hold damaged: any bytes must parse to a
// value tree or to nothing, and every accessor must stay total on what comes out.
#include "engine/resource/Plist.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

size_t walk(const engine::PlistValue& value, int depth) {
    if (depth > 64) return 0;
    size_t visited = 1;
    (void)value.asBool();
    (void)value.asInt();
    (void)value.asDouble();
    (void)value.asString().size();
    for (const engine::PlistValue& item : value.asArray()) visited += walk(item, depth + 1);
    for (const engine::PlistEntry& entry : value.asDict()) {
        visited += walk(entry.value, depth + 1);
        (void)value.find(entry.key);
    }
    (void)value["frames"]["missing"].at(3);
    return visited;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    const engine::PlistValue root =
        engine::parsePlist(std::string_view(reinterpret_cast<const char*>(data), size), &error);
    walk(root, 0);
    return 0;
}
