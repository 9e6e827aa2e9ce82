#include "server/protocol/JsonAnswer.h"

namespace gameserver {

JsonAnswer::JsonAnswer(ErrorCode code) : writer_(buffer_), code_(code) {
    writer_.StartObject();
    writer_.Key("errcode");
    writer_.Int(static_cast<int>(code));
}

std::string JsonAnswer::text() {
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

} // namespace gameserver
