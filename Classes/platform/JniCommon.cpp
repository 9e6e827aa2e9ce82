/*
 * Turns typed C++ arguments into calls on the installed Java host, with each overload supplying
 * the JNI signature for its parameter types. All of them go through one local function that builds
 * the target and returns the Java result, or an empty value if the call failed. The
 * value-returning helpers then pick out the expected type or fall back to a default.
 */
#include "platform/JniCommon.h"

#include "platform/JavaHost.h"

#include <utility>

namespace {
// Building a std::string from a null pointer is undefined, so null becomes an empty text here,
// before it can reach the variant.
JavaValue text(const char* value) { return std::string(value != nullptr ? value : ""); }

JavaValue call(const char* method, const char* className, const char* signature,
               std::vector<JavaValue> args) {
    JavaValue result;
    const JavaMethod target{className != nullptr ? className : "", method != nullptr ? method : "",
                            signature};
    // The success flag is dropped on purpose: a failed call has already been logged and leaves the
    // result empty, which callers treat like a missing value.
    callJavaStatic(target, args, result);
    return result;
}
} // namespace

void jniCommonVoidCall(const char* method, const char* className) {
    call(method, className, "()V", {});
}

void jniCommonVoidCall(const char* method, const char* className, const char* text1) {
    call(method, className, "(Ljava/lang/String;)V", {text(text1)});
}

void jniCommonVoidCall(const char* method, const char* className, const char* text1, const char* text2) {
    call(method, className, "(Ljava/lang/String;Ljava/lang/String;)V", {text(text1), text(text2)});
}

// The argument order in the list must follow the signature, text first and then number; the
// compiler checks neither.
void jniCommonVoidCall(const char* method, const char* className, const char* text1, int number) {
    call(method, className, "(Ljava/lang/String;I)V", {text(text1), number});
}

void jniCommonVoidCall(const char* method, const char* className, int number) {
    // The braces make a list holding one value, not a list of that length.
    call(method, className, "(I)V", {number});
}

void jniCommonVoidCall(const char* method, const char* className, int number1, int number2) {
    call(method, className, "(II)V", {number1, number2});
}

// A bool argument selects this overload rather than the int one, and Java looks up methods by
// exact signature, so passing 1 instead of true would ask for a different method.
void jniCommonVoidCall(const char* method, const char* className, bool flag) {
    call(method, className, "(Z)V", {flag});
}

int jniCommonIntCall(const char* method, const char* className, const char* text1) {
    const JavaValue result = call(method, className, "(Ljava/lang/String;)I", {text(text1)});
    // Null when the result holds another type, including the empty value of a failed call; a
    // genuine 0 from Java looks the same to the caller.
    const int* value = std::get_if<int>(&result);
    return value != nullptr ? *value : 0;
}

bool jniCommonBoolCall(const char* method, const char* className, bool flag) {
    const JavaValue result = call(method, className, "(Z)Z", {flag});
    const bool* value = std::get_if<bool>(&result);
    return value != nullptr && *value;
}

std::string jniCommonStringCall(const char* method, const char* className) {
    JavaValue result = call(method, className, "()Ljava/lang/String;", {});
    // The result is not const here, so the text can be moved out instead of copied.
    std::string* value = std::get_if<std::string>(&result);
    return value != nullptr ? std::move(*value) : std::string();
}
