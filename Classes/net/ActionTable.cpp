/*
 * Turns an action number into its server path by using the number as the index into a fixed table.
 * Position is the only link between the two, so an unused number keeps an empty entry; removing
 * one would shift the paths of the actions after it.
 */
#include "net/ActionTable.h"

#include <array>

namespace {

// Indexed by action number; empty where the action has no path.
constexpr std::array<const char*, 41> kActionPaths = {
    "",                              // 0 Facebook events
    "login.action",                  // 1
    "getscore.action",               // 2
    "getallscore.action",            // 3
    "uploadscore28.action",          // 4
    "getversion.action",             // 5
    "getworldsort26.action",         // 6
    "getmyworldsort26.action",       // 7
    "registertest26.action",         // 8
    "logout.action",                 // 9
    "logintest26.action",            // 10
    "publickey.action",              // 11
    "updateinfotest26.action",       // 12
    "getclientstepsort26.action",    // 13
    "",                              // 14 picture downloads
    "getmyworldsortbypage26.action", // 15
    "getscore27.action",             // 16
    "fbuploadimg27.action",          // 17
    "fbuploadimg!upload.action",     // 18
    "fbuploadimg.action",            // 19
    "userfeedbacksave.action",       // 20
    "getlevelmaxscore.action",       // 21
    "getmaxlevel.action",            // 22
    "uploadendless.action",          // 23
    "getendlesssort.action",         // 24
    "getendlessscore.action",        // 25
    "uploadmodal.action",            // 26
    "getendlessuser.action",         // 27
    "pkmatch.action",                // 28
    "getsortbylevel.action",         // 29
    "getsortbylevel.action",         // 30 (the same path as 29)
    "logintest29.action",            // 31
    "deleteuser.action",             // 32
    "loginbingfb.action",            // 33
    "", "", "", "", "", "",          // 34..39 not used
    "uploadproof.action",            // 40
};

} // namespace

std::string GetActionPath(int id) {
    // Valid ids run from 0 to 40: 40 gives uploadproof.action, while 41 and -1 give an empty text.
    // The negative test must come before the cast to size_t below, which would turn -1 into a huge
    // index.
    if (id < 0 || id >= static_cast<int>(kActionPaths.size())) return "";
    return kActionPaths[static_cast<size_t>(id)];
}
