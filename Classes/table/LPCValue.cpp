/*
 * Builds and changes typed cells: the typed factories start from a default value and call the
 * setter that records kind and content together.
 */
#include "table/LPCValue.h"

#include <utility>

namespace CT {

LPCValue LPCValue::Create(bool value) {
    LPCValue v;
    v.AsBool(value);
    return v;
}

LPCValue LPCValue::Create(int value) {
    LPCValue v;
    v.AsInt(value);
    return v;
}

LPCValue LPCValue::Create(float value) {
    LPCValue v;
    v.AsFloat(value);
    return v;
}

LPCValue LPCValue::Create(std::string value) {
    LPCValue v;
    v.AsString(std::move(value));
    return v;
}

LPCValue LPCValue::CreateNone() {
    LPCValue v;
    // No setter produces this kind, so the field is written directly.
    v.kind_ = KIND_NONE;
    return v;
}

// The other slots keep their content: after AsInt(7) and then AsBool(true), IsInt() is false but
// AsInt() still returns 7.
void LPCValue::AsBool(bool value) {
    kind_ = KIND_BOOL;
    bool_ = value;
}

void LPCValue::AsInt(int value) {
    kind_ = KIND_INT;
    int_ = value;
}

void LPCValue::AsFloat(float value) {
    kind_ = KIND_FLOAT;
    float_ = value;
}

void LPCValue::AsString(std::string value) {
    kind_ = KIND_STRING;
    string_ = std::move(value);
}

} // namespace CT
