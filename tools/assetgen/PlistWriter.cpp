/*
 * Builds the document by appending one indented line per element to a single string, with the
 * nesting depth as the other state. Callers pair beginDict with endDict, write a key before its
 * value, and call finish once at the end, since it appends the closing tag.
 */
#include "PlistWriter.h"

#include <cmath>
#include <cstdio>

namespace assetgen {

std::string xmlEscape(const std::string& text) {
    std::string out;
    // A single pass over the input keeps the ampersands of inserted entities from being escaped
    // again.
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&apos;"; break;
        default: out += c;
        }
    }
    return out;
}

namespace {
// Shortest text for a number: integers without a fraction, others with up to 6 digits.
std::string number(double value) {
    char buffer[64];
    // The tolerance hides rounding noise, so 2.9999999999 is written as 3, while 0.1 + 0.2 goes
    // the other way and prints as 0.3.
    if (std::fabs(value - std::round(value)) < 1e-9) {
        std::snprintf(buffer, sizeof buffer, "%lld", static_cast<long long>(std::llround(value)));
    } else {
        std::snprintf(buffer, sizeof buffer, "%.6g", value);
    }
    return buffer;
}
} // namespace

PlistWriter::PlistWriter() {
    out_ = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n";
}

void PlistWriter::line(const std::string& text) {
    out_.append(static_cast<size_t>(depth_) * 2 + 2, ' ');
    out_ += text;
    out_ += '\n';
}

void PlistWriter::beginDict() {
    line("<dict>");
    ++depth_;
}

void PlistWriter::endDict() {
    // Stepping out first puts the closing tag in the same column as its opening tag.
    --depth_;
    line("</dict>");
}

void PlistWriter::key(const std::string& name) { line("<key>" + xmlEscape(name) + "</key>"); }
void PlistWriter::string(const std::string& value) { line("<string>" + xmlEscape(value) + "</string>"); }
void PlistWriter::integer(long long value) { line("<integer>" + std::to_string(value) + "</integer>"); }
void PlistWriter::real(double value) { line("<real>" + number(value) + "</real>"); }
void PlistWriter::boolean(bool value) { line(value ? "<true/>" : "<false/>"); }

std::string PlistWriter::finish() {
    out_ += "</plist>\n";
    return out_;
}

std::string PlistWriter::rect(double x, double y, double w, double h) {
    return "{{" + number(x) + "," + number(y) + "},{" + number(w) + "," + number(h) + "}}";
}

std::string PlistWriter::pair(double a, double b) { return "{" + number(a) + "," + number(b) + "}"; }

} // namespace assetgen
