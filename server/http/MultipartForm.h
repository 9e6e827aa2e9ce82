#pragma once
// The multipart form of the picture upload (multipart/form-data): parts separated by a
// boundary line, each named by its Content-Disposition header.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace gameserver {

struct MultipartPart {
    std::string name;
    std::string content;
};

// The boundary named by a Content-Type "multipart/form-data; boundary=..."; empty when the
// type is another or names none.
std::string multipartBoundary(std::string_view contentType);

// The parts of a whole body, in order; nothing when the body is not a complete multipart
// body with that boundary (a missing closing line, a part without headers or name).
std::optional<std::vector<MultipartPart>> parseMultipart(std::string_view body, std::string_view boundary);

} // namespace gameserver
