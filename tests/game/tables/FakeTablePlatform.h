#pragma once
// A platform object for the table reader's tests: serves files from memory, counts reads and
// keeps every message. Installing it also empties the table cache of the names it serves, so
// each test starts from unloaded tables; the previous platform object comes back at the end.

#include "table/ExcelParser.h"
#include "table/IPlatformFunc.h"
#include "table/Util.h"

#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace tabletest {

class FakeTablePlatform : public CT::IPlatformFunc {
public:
    FakeTablePlatform()
        : previous_(CT::Util::s_PlatformFuncImpl),
          previousFolder_(CT::ExcelParser::BIN_EXCEL_FOLDER) {
        CT::Util::s_PlatformFuncImpl = this;
        CT::ExcelParser::SetPath("data/");
    }
    ~FakeTablePlatform() override {
        for (const auto& name : names_)
            CT::ExcelParser::Remove(name);
        CT::Util::s_PlatformFuncImpl = previous_;
        CT::ExcelParser::SetPath(previousFolder_);
    }
    FakeTablePlatform(const FakeTablePlatform&) = delete;
    FakeTablePlatform& operator=(const FakeTablePlatform&) = delete;

    // Serves `bytes` as the table `name` (the file data/<name>.bytes).
    void addTable(const std::string& name, const std::string& bytes) {
        CT::ExcelParser::Remove(name);
        names_.push_back(name);
        files_["data/" + name + ".bytes"] = bytes;
    }

    void log(const char* text) override { messages.emplace_back(text); }
    std::unique_ptr<unsigned char[]> getFileData(const std::string& path,
                                                 std::size_t& size) override {
        ++reads[path];
        size = 0;
        const auto it = files_.find(path);
        if (it == files_.end()) return nullptr;
        auto buffer = std::make_unique<unsigned char[]>(it->second.size() + 1);
        std::memcpy(buffer.get(), it->second.data(), it->second.size());
        size = it->second.size();
        return buffer;
    }

    std::vector<std::string> messages;
    std::map<std::string, int> reads;

private:
    CT::IPlatformFunc* previous_;
    std::string previousFolder_;
    std::map<std::string, std::string> files_;
    std::vector<std::string> names_;
};

} // namespace tabletest
