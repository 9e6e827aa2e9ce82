#pragma once
// Builds the JSON document of one answer: an object whose first member is "errcode", then
// whatever the action adds ("status", "level", "maxsort", ...). Texts are escaped by the
// writer, so a player name can never break the document.

#include "server/protocol/ErrorCode.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace gameserver {

class JsonAnswer {
public:
    using Writer = rapidjson::Writer<rapidjson::StringBuffer>;

    // Starts the object and writes "errcode".
    explicit JsonAnswer(ErrorCode code = ErrorCode::Ok);

    // Members go here, between the constructor and text(): json().Key("status"); ...
    Writer& json() { return writer_; }
    ErrorCode code() const { return code_; }

    // Closes the object (once) and returns the document.
    std::string text();

    // The whole answer of a failed action: {"errcode":N}.
    static std::string error(ErrorCode code);

private:
    rapidjson::StringBuffer buffer_;
    Writer writer_;
    ErrorCode code_;
    bool closed_ = false;
};

// Writes "key": value into the object being written.
void writeMember(JsonAnswer::Writer& json, const char* key, std::int64_t value);
void writeMember(JsonAnswer::Writer& json, const char* key, std::string_view value);

} // namespace gameserver
