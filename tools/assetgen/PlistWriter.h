#pragma once
// Writes XML property lists: a small builder that keeps the nesting and indents the output, so
// the generated atlases and particle files read well in a diff.

#include <string>

namespace assetgen {

class PlistWriter {
public:
    PlistWriter();
    void beginDict();
    void endDict();
    void key(const std::string& name);
    void string(const std::string& value);
    void integer(long long value);
    void real(double value);
    void boolean(bool value);
    // The finished document (closes the plist element).
    std::string finish();

    // Brace notation for rectangles, points and sizes: "{{x,y},{w,h}}", "{x,y}", "{w,h}".
    static std::string rect(double x, double y, double w, double h);
    static std::string pair(double a, double b);

private:
    void line(const std::string& text);
    std::string out_;
    int depth_ = 0;
};

// Escapes the five XML special characters.
std::string xmlEscape(const std::string& text);

} // namespace assetgen
