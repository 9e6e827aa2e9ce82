/*
 * Streams an answer straight into a string buffer: the constructor opens the object, callers add
 * members through the writer, and text() closes it and copies the document out.
 */
#include "server/protocol/JsonAnswer.h"

namespace gameserver {

JsonAnswer::JsonAnswer(ErrorCode code) : writer_(buffer_), code_(code) {
    writer_.StartObject();
    writer_.Key("errcode");
    writer_.Int(static_cast<int>(code));
}

std::string JsonAnswer::text() {
    // A second EndObject would unbalance the document, so repeated calls return the same text.
    if (!closed_) {
        writer_.EndObject();
        closed_ = true;
    }
    return std::string(buffer_.GetString(), buffer_.GetSize());
}

std::string JsonAnswer::error(ErrorCode code) {
    JsonAnswer answer(code);
    return answer.text();
}

void writeMember(JsonAnswer::Writer& json, const char* key, std::int64_t value) {
    json.Key(key);
    json.Int64(value);
}

void writeMember(JsonAnswer::Writer& json, const char* key, std::string_view value) {
    json.Key(key);
    // The length is passed explicitly because a string_view need not end in a NUL.
    json.String(value.data(), static_cast<rapidjson::SizeType>(value.size()));
}

} // namespace gameserver
