/*
 * Holds the one installed Java host and routes static method calls to it, turning both a missing
 * host and a missing method into a logged false. Beside that stands a small parser for JNI method
 * descriptors, which backends can use to learn the argument and result letters and to check values
 * against them. The calling path doesn't run those checks itself, so arguments must already match
 * the signature.
 */
#include "platform/JavaHost.h"

#include "engine/base/Log.h"

namespace {
IJavaHost* installedHost = nullptr;
}

void setJavaHost(IJavaHost* host) { installedHost = host; }

IJavaHost* getJavaHost() { return installedHost; }

bool callJavaStatic(const JavaMethod& method, const std::vector<JavaValue>& args, JavaValue& result) {
    if (installedHost == nullptr) {
        engine::log("Java host: none installed for %s.%s%s", method.className.c_str(),
                    method.name.c_str(), method.signature.c_str());
        return false;
    }
    // On failure the caller's result keeps whatever it held before, so callers start with an empty
    // JavaValue and read that as "no answer".
    if (!installedHost->callStatic(method, args, result)) {
        engine::log("Java host: no method %s.%s%s", method.className.c_str(), method.name.c_str(),
                    method.signature.c_str());
        return false;
    }
    return true;
}

namespace {
// Skips one type of a descriptor starting at `pos`; returns its letter ('[' for arrays) and
// moves `pos` past it, or 0 when the type is malformed.
char skipType(const std::string& signature, std::size_t& pos) {
    if (pos >= signature.size()) return 0;
    const char letter = signature[pos];
    switch (letter) {
    case 'Z':
    case 'B':
    case 'C':
    case 'S':
    case 'I':
    case 'J':
    case 'F':
    case 'D':
    case 'V':
        ++pos;
        return letter;
    case 'L': {
        const std::size_t end = signature.find(';', pos);
        // An object type needs its closing semicolon and a non-empty class name, so "L;" is
        // malformed.
        if (end == std::string::npos || end == pos + 1) return 0;
        pos = end + 1;
        return 'L';
    }
    case '[':
        ++pos;
        // Void is accepted as a plain type but not as an array element. The recursion below
        // handles nesting: "[[I" moves past all three characters and still gives one '['.
        if (pos < signature.size() && signature[pos] == 'V') return 0;
        return skipType(signature, pos) == 0 ? 0 : '[';
    default:
        return 0;
    }
}
} // namespace

// Parses the whole descriptor, not just the arguments. For "(Ljava/lang/String;[I)V" the loop
// collects 'L' and '[', stops at the bracket, then reads V and must be at the end, giving "L[". An
// empty list with ok true means a method without arguments.
std::string javaArgumentKinds(const std::string& signature, bool& ok) {
    ok = false;
    if (signature.empty() || signature[0] != '(') return {};
    std::string kinds;
    std::size_t pos = 1;
    while (pos < signature.size() && signature[pos] != ')') {
        const char kind = skipType(signature, pos);
        // Void can only be a result, so it is refused among the arguments.
        if (kind == 0 || kind == 'V') return {};
        kinds.push_back(kind);
    }
    if (pos >= signature.size()) return {};
    ++pos;
    if (skipType(signature, pos) == 0 || pos != signature.size()) return {};
    ok = true;
    return kinds;
}

char javaResultKind(const std::string& signature) {
    bool ok = false;
    // Run for its validation only: once ok is true a closing bracket exists, so the search below
    // can't fail.
    javaArgumentKinds(signature, ok);
    if (!ok) return 0;
    std::size_t pos = signature.find(')') + 1;
    return skipType(signature, pos);
}

bool javaValueFits(char kind, const JavaValue& value) {
    switch (kind) {
    case 'Z': return std::holds_alternative<bool>(value);
    case 'I':
    // JavaValue has no 64-bit alternative, so a Java long also travels as an int.
    case 'J': return std::holds_alternative<int>(value);
    case 'D':
    case 'F': return std::holds_alternative<double>(value);
    case 'L': return std::holds_alternative<std::string>(value) || std::holds_alternative<std::monostate>(value);
    // Byte, char, short and array parameters have no matching alternative and are refused.
    default: return false;
    }
}
