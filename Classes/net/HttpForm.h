#pragma once
// One part of a multipart form sent by a POST_FORM request. A plain copyable value.

#include <string>

struct CHttpForm {
    // The part is a file whose path is `value` (libcurl's form-option number for a file part).
    static constexpr int TYPE_FILE = 10;
    // The part is text copied from `value` (libcurl's number for copied contents; any type
    // other than TYPE_FILE is text).
    static constexpr int TYPE_COPY_CONTENTS = 4;
    // The part is a file whose bytes are `value` itself, sent under `fileName` (libcurl's
    // number for a buffer part): what the game made in memory, never written for the upload.
    static constexpr int TYPE_BUFFER = 11;

    int type = TYPE_COPY_CONTENTS;
    // Form field name.
    std::string name;
    // Text content, the path of the file to send, or the bytes of a buffer part.
    std::string value;
    // A buffer part's file name.
    std::string fileName;
};
