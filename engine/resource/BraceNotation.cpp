/*
 * Parses brace notation with a small forward-only cursor over the text. Each reading step skips
 * white space, consumes what it matched and reports failure, so the parse functions are chains of
 * steps that stop at the first mismatch. A failed step does not rewind; the reader and the partly
 * filled value are dropped together.
 */
#include "engine/resource/BraceNotation.h"

#include <charconv>
#include <cmath>

namespace engine {

namespace {

class Reader {
public:
    explicit Reader(std::string_view text) : text_(text) {}

    bool expect(char c) {
        skipSpace();
        if (pos_ >= text_.size() || text_[pos_] != c) return false;
        ++pos_;
        return true;
    }

    bool number(float& out) {
        skipSpace();
        // from_chars takes a leading minus but no plus.
        if (pos_ < text_.size() && text_[pos_] == '+') ++pos_;
        const char* begin = text_.data() + pos_;
        const char* end = text_.data() + text_.size();
        double value = 0.0;
        // Takes an explicit end, since a string_view need not be null-terminated, and ignores the
        // locale, so the decimal sign is a point everywhere.
        auto [stop, status] = std::from_chars(begin, end, value);
        // from_chars accepts "inf" and "nan", which are refused here.
        if (status != std::errc() || stop == begin || !std::isfinite(value)) return false;
        pos_ += static_cast<size_t>(stop - begin);
        out = static_cast<float>(value);
        return true;
    }

    // "{a,b}"
    bool pair(float& first, float& second) {
        return expect('{') && number(first) && expect(',') && number(second) && expect('}');
    }

    // Lets trailing white space pass: "{1,2} " is complete, "{1,2}x" is not.
    bool atEnd() {
        skipSpace();
        return pos_ == text_.size();
    }

private:
    void skipSpace() {
        while (pos_ < text_.size() &&
               (text_[pos_] == ' ' || text_[pos_] == '\t' || text_[pos_] == '\n' || text_[pos_] == '\r'))
            ++pos_;
    }

    std::string_view text_;
    size_t pos_ = 0;
};

} // namespace

std::optional<Vec2> parseBracePoint(std::string_view text) {
    Reader reader(text);
    Vec2 point;
    if (!reader.pair(point.x, point.y) || !reader.atEnd()) return std::nullopt;
    return point;
}

std::optional<Size> parseBraceSize(std::string_view text) {
    Reader reader(text);
    Size size;
    if (!reader.pair(size.width, size.height) || !reader.atEnd()) return std::nullopt;
    return size;
}

std::optional<Rect> parseBraceRect(std::string_view text) {
    Reader reader(text);
    Rect rect;
    if (!reader.expect('{') || !reader.pair(rect.origin.x, rect.origin.y) || !reader.expect(',') ||
        !reader.pair(rect.size.width, rect.size.height) || !reader.expect('}') || !reader.atEnd())
        return std::nullopt;
    return rect;
}

} // namespace engine
