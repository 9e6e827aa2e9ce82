/*
 * Turns each reported event or bonus into one JSON object and appends it to a file as a line. The
 * public methods share a pattern: beginLine() opens the object with the time and type, the method
 * adds its own keys and closes the object, and append() opens the file, writes and closes it. No
 * file stays open between calls, and the path is the one piece of state kept.
 */
#include "host/AnalyticsLog.h"

#include "engine/base/Clock.h"
#include "engine/base/Log.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cstdio>
#include <memory>

namespace {
using Writer = rapidjson::Writer<rapidjson::StringBuffer>;

// Lets unique_ptr close the file on every way out of append(); it is not called for a null
// pointer, so a failed fopen needs no special case.
struct FileClose {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// Leaves the object open: the caller must add its keys and then call EndObject().
void beginLine(Writer& writer, const char* type) {
    writer.StartObject();
    writer.Key("time");
    writer.Double(engine::clock().nowSeconds());
    writer.Key("type");
    writer.String(type);
}

void optionalText(Writer& writer, const char* key, const std::optional<std::string>& text) {
    writer.Key(key);
    if (text) {
        // The explicit length keeps text with embedded zero bytes whole. The writer escapes
        // control characters, so a newline in the text cannot split the line.
        writer.String(text->c_str(), static_cast<rapidjson::SizeType>(text->size()));
    } else {
        writer.Null();
    }
}
} // namespace

AnalyticsLog::AnalyticsLog(std::string path) : path_(std::move(path)) {}

void AnalyticsLog::event(const std::optional<std::string>& id, const std::optional<std::string>& label) {
    rapidjson::StringBuffer buffer;
    Writer writer(buffer);
    beginLine(writer, "event");
    optionalText(writer, "id", id);
    optionalText(writer, "label", label);
    writer.EndObject();
    append(buffer.GetString());
}

void AnalyticsLog::coinBonus(double coin, int source) {
    rapidjson::StringBuffer buffer;
    Writer writer(buffer);
    beginLine(writer, "bonus");
    writer.Key("coin");
    writer.Double(coin);
    writer.Key("source");
    writer.Int(source);
    writer.EndObject();
    append(buffer.GetString());
}

// Shares the type "bonus" with coinBonus(); a reader tells them apart by the "item" or "coin" key.
void AnalyticsLog::itemBonus(const std::string& item, int amount, double price, int source) {
    rapidjson::StringBuffer buffer;
    Writer writer(buffer);
    beginLine(writer, "bonus");
    optionalText(writer, "item", item);
    writer.Key("amount");
    writer.Int(amount);
    writer.Key("price");
    writer.Double(price);
    writer.Key("source");
    writer.Int(source);
    writer.EndObject();
    append(buffer.GetString());
}

void AnalyticsLog::append(const std::string& line) {
    // Append mode creates a missing file and puts the line after what is already there.
    std::unique_ptr<std::FILE, FileClose> file(std::fopen(path_.c_str(), "ab"));
    const std::string whole = line + "\n";
    if (!file || std::fwrite(whole.data(), 1, whole.size(), file.get()) != whole.size()) {
        engine::log("analytics: cannot append to %s", path_.c_str());
    }
}
