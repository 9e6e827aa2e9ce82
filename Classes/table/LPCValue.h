#pragma once
// One typed cell of a table: a boolean, a 32-bit integer, a float or a string it owns.

#include <string>

namespace CT {

class LPCValue {
public:
    // Kinds of value. KIND_NONE marks the cell of a column whose type code the reader does not
    // know: it answers no typed query, so such a column reads as its defaults.
    enum Kind { KIND_NONE = 0,
                KIND_BOOL = 1,
                KIND_INT = 2,
                KIND_FLOAT = 3,
                KIND_STRING = 4 };

    // A fresh value is the integer 0.
    LPCValue() = default;

    static LPCValue Create(bool value);
    static LPCValue Create(int value);
    static LPCValue Create(float value);
    static LPCValue Create(std::string value);
    static LPCValue CreateNone();

    Kind GetKind() const { return kind_; }
    bool IsBool() const { return kind_ == KIND_BOOL; }
    bool IsInt() const { return kind_ == KIND_INT; }
    bool IsFloat() const { return kind_ == KIND_FLOAT; }
    bool IsString() const { return kind_ == KIND_STRING; }

    // The value without testing the kind; each reads only its own slot, so asking for another
    // kind than the value's gives that slot's default.
    bool AsBool() const { return bool_; }
    int AsInt() const { return int_; }
    float AsFloat() const { return float_; }
    const std::string& AsString() const { return string_; }

    // Set kind and value.
    void AsBool(bool value);
    void AsInt(int value);
    void AsFloat(float value);
    void AsString(std::string value);

private:
    Kind kind_ = KIND_INT;
    bool bool_ = false;
    int int_ = 0;
    float float_ = 0.0f;
    std::string string_;
};

} // namespace CT
