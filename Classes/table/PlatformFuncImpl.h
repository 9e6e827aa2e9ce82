#pragma once
// The app's platform object for the table reader: files come from the engine's file services
// through the asset search paths; the reader's messages go to the engine's log, so that a
// missing or damaged table file that the game plays on without is reported.

#include "table/IPlatformFunc.h"

namespace CT {

class PlatformFuncImpl : public IPlatformFunc {
public:
    void log(const char* text) override;
    std::unique_ptr<unsigned char[]> getFileData(const std::string& path,
                                                 std::size_t& size) override;

    PlatformFuncImpl() = default;
    // Leaves Util::s_PlatformFuncImpl empty when it is this one.
    ~PlatformFuncImpl() override;

    // Installs the game state's instance as Util::s_PlatformFuncImpl and returns it.
    static PlatformFuncImpl* install();
};

} // namespace CT
