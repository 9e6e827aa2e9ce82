// tablec: the designers' table tool.
//   tablec compile <sheet.csv> <table.bytes>   CSV sheet to table file
//   tablec dump <table.bytes> [<sheet.csv>]     any table file back to CSV (standard output
//                                               when no output is named)
// Problems in a sheet are reported as file:line:column: reason, and nothing is written then.
// Exit status: 0 done, 1 bad input, 2 wrong use or a file that cannot be read or written.

#include "tablec/Csv.h"
#include "tablec/Sheet.h"

#include "table/ExcelParser.h"
#include "table/Util.h"

#include "engine/base/FileUtils.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Shows the reader's own messages (damaged file, bad key) on standard error.
class ToolPlatform : public CT::IPlatformFunc {
public:
    void log(const char* text) override { std::fprintf(stderr, "%s\n", text); }
    std::unique_ptr<unsigned char[]> getFileData(const std::string&, std::size_t& size) override {
        size = 0;
        return nullptr;
    }
};

bool readWholeFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

bool writeAtomically(const std::vector<uint8_t>& data, const std::string& path) {
    const std::string fullPath = std::filesystem::absolute(path).string();
    return engine::FileUtils::getInstance().writeDataToFile(data, fullPath);
}

int compile(const std::string& inputPath, const std::string& outputPath) {
    std::string text;
    if (!readWholeFile(inputPath, text)) {
        std::fprintf(stderr, "%s: cannot be read\n", inputPath.c_str());
        return 2;
    }
    std::vector<tablec::CsvRecord> records;
    tablec::Diagnostic csvError;
    std::vector<tablec::Diagnostic> errors;
    tablec::Sheet sheet;
    if (!tablec::parseCsv(text, records, csvError))
        errors.push_back(csvError);
    else
        tablec::readSheet(records, sheet, errors);
    if (!errors.empty()) {
        for (const auto& error : errors)
            std::fprintf(stderr, "%s:%d:%d: %s\n", inputPath.c_str(), error.line, error.column,
                         error.reason.c_str());
        return 1;
    }
    if (!writeAtomically(tablec::encodeSheet(sheet), outputPath)) {
        std::fprintf(stderr, "%s: cannot be written\n", outputPath.c_str());
        return 2;
    }
    return 0;
}

int dump(const std::string& inputPath, const std::string& outputPath) {
    std::string bytes;
    if (!readWholeFile(inputPath, bytes)) {
        std::fprintf(stderr, "%s: cannot be read\n", inputPath.c_str());
        return 2;
    }
    const std::string name = std::filesystem::path(inputPath).stem().string();
    const auto table = CT::ExcelParser::Parse(
        name, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    if (!table) {
        std::fprintf(stderr, "%s: not a table file of version %d\n", inputPath.c_str(),
                     CT::ExcelParser::FILE_VERSION);
        return 1;
    }
    const std::string csv = tablec::writeSheetCsv(tablec::sheetFromTable(*table));
    if (outputPath.empty()) {
        std::fwrite(csv.data(), 1, csv.size(), stdout);
        return std::fflush(stdout) == 0 ? 0 : 2;
    }
    if (!writeAtomically(std::vector<uint8_t>(csv.begin(), csv.end()), outputPath)) {
        std::fprintf(stderr, "%s: cannot be written\n", outputPath.c_str());
        return 2;
    }
    return 0;
}

int usage() {
    std::fprintf(stderr, "usage: tablec compile <sheet.csv> <table.bytes>\n"
                         "       tablec dump <table.bytes> [<sheet.csv>]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    static ToolPlatform platform;
    CT::Util::s_PlatformFuncImpl = &platform;
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 3 && args[0] == "compile") return compile(args[1], args[2]);
    if ((args.size() == 2 || args.size() == 3) && args[0] == "dump")
        return dump(args[1], args.size() == 3 ? args[2] : "");
    return usage();
}
