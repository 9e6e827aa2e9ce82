/*
 * Prepares output folders and copies files byte for byte, reporting failure as false plus a log
 * line. copyLayouts gathers and sorts the names first, then parses each file before passing it to
 * copyFile. It stops at the first failure, so files before that one are already copied and listed
 * in copied.
 */
#include "FileCopies.h"

#include "engine/base/Log.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace assetgen {

// The error_code overload reports instead of throwing, and a folder that already exists is not an
// error.
bool makeFolders(const std::string& path) {
    std::error_code error;
    std::filesystem::create_directories(path, error);
    if (error) {
        engine::log("assetgen: cannot make the folder %s: %s", path.c_str(), error.message().c_str());
        return false;
    }
    return true;
}

bool copyFile(const std::string& from, const std::string& to) {
    std::ifstream in(from, std::ios::binary);
    if (!in) {
        engine::log("assetgen: cannot read %s", from.c_str());
        return false;
    }
    std::ofstream out(to, std::ios::binary);
    out << in.rdbuf();
    if (!out) {
        engine::log("assetgen: cannot write %s", to.c_str());
        return false;
    }
    return true;
}

bool copyLayouts(const std::string& layoutDir, const std::string& outDir, std::vector<std::string>& copied) {
    std::error_code error;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(layoutDir, error)) {
        if (entry.is_regular_file() && entry.path().extension() == ".csb") files.push_back(entry.path());
    }
    // A folder that cannot be opened gives an empty iteration, so the failure shows up here.
    if (error) {
        engine::log("assetgen: cannot list %s: %s", layoutDir.c_str(), error.message().c_str());
        return false;
    }
    // Directory order is unspecified; sorting makes the copy order repeatable.
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        rapidjson::Document doc;
        doc.Parse(text.str().c_str());
        // The order of these tests matters: doc["root"] may only be read once the document is
        // known to be an object that has that member.
        if (doc.HasParseError() || !doc.IsObject() || !doc.HasMember("root") || !doc["root"].IsObject() ||
            !doc["root"].HasMember("kind")) {
            engine::log("assetgen: %s is not a layout (JSON with a root widget)", file.string().c_str());
            return false;
        }
        if (!copyFile(file.string(), outDir + "/" + file.filename().string())) return false;
        copied.push_back(file.filename().string());
    }
    return true;
}

} // namespace assetgen
