/*
 * Splits an uploaded form into named parts by searching for the boundary that its Content-Type
 * header names. multipartBoundary takes that boundary from the header, and its result is what
 * parseMultipart expects. Both rely on the same parameter reader, once for the boundary and once
 * for each part's name. Parsing is all or nothing: a malformed part discards those already read.
 */
#include "server/http/MultipartForm.h"

#include <algorithm>
#include <cctype>

namespace gameserver {

namespace {

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    return std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
}

// The value of `key=` (quoted or not) among the "; "-separated parameters of a header.
std::string parameter(std::string_view header, std::string_view key) {
    std::size_t at = 0;
    while ((at = header.find(';', at)) != std::string_view::npos) {
        ++at;
        while (at < header.size() && header[at] == ' ') ++at;
        std::string_view rest = header.substr(at);
        // The '=' must follow the key directly, so "name" does not match "name2=x". On a mismatch
        // the search goes on from here to the next ';'.
        if (!startsWithNoCase(rest, key) || rest.size() <= key.size() || rest[key.size()] != '=') continue;
        rest.remove_prefix(key.size() + 1);
        if (!rest.empty() && rest.front() == '"') {
            std::size_t close = rest.find('"', 1);
            if (close == std::string_view::npos) return {};
            return std::string(rest.substr(1, close - 1));
        }
        // Without a further ';' find gives npos, and substr then takes everything that is left.
        return std::string(rest.substr(0, rest.find(';')));
    }
    return {};
}

// The form-data name in a part's header block; empty when it has none.
std::string partName(std::string_view headers) {
    std::size_t start = 0;
    while (start < headers.size()) {
        std::size_t end = headers.find("\r\n", start);
        if (end == std::string_view::npos) end = headers.size();
        std::string_view line = headers.substr(start, end - start);
        if (startsWithNoCase(line, "content-disposition:")) return parameter(line, "name");
        // Skips the line break; after the last line this passes the end of the block, which ends
        // the loop.
        start = end + 2;
    }
    return {};
}

} // namespace

std::string multipartBoundary(std::string_view contentType) {
    if (!startsWithNoCase(contentType, "multipart/form-data")) return {};
    std::string boundary = parameter(contentType, "boundary");
    // 70 characters is the longest boundary the MIME standard permits; a longer one counts as
    // none.
    return boundary.size() <= 70 ? boundary : std::string();
}

std::optional<std::vector<MultipartPart>> parseMultipart(std::string_view body, std::string_view boundary) {
    if (boundary.empty()) return std::nullopt;
    const std::string delimiter = "--" + std::string(boundary);
    // The first delimiter either opens the body or follows a line break after a preamble, which is
    // ignored. The rfind from position 0 tests the start alone.
    std::size_t at = body.rfind(delimiter, 0) == 0 ? 0 : body.find("\r\n" + delimiter);
    if (at == std::string_view::npos) return std::nullopt;
    at = body.find(delimiter, at) + delimiter.size();
    const std::string next = "\r\n" + delimiter;
    std::vector<MultipartPart> parts;
    while (true) {
        // Here `at` is just past a delimiter, and so at most the body's size, which substr
        // accepts. With boundary "X", "--X--" ends the form and "--X" with a line break opens a
        // part.
        if (body.substr(at, 2) == "--") return parts; // the closing delimiter
        if (body.substr(at, 2) != "\r\n") return std::nullopt;
        at += 2;
        std::size_t headersEnd = body.find("\r\n\r\n", at);
        if (headersEnd == std::string_view::npos) return std::nullopt;
        std::string name = partName(body.substr(at, headersEnd - at));
        if (name.empty()) return std::nullopt;
        std::size_t contentStart = headersEnd + 4;
        // The line break before a delimiter belongs to the delimiter, so it is left out of the
        // content, while line breaks inside the content are kept.
        std::size_t contentEnd = body.find(next, contentStart);
        if (contentEnd == std::string_view::npos) return std::nullopt;
        parts.push_back({std::move(name), std::string(body.substr(contentStart, contentEnd - contentStart))});
        at = contentEnd + next.size();
    }
}

} // namespace gameserver
