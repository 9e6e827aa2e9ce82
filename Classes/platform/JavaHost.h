#pragma once
// The Java side of the app as the game reaches it: static Java methods named by class, method
// name and JNI signature. One implementation is installed at start-up: the JNI backend inside
// the phone app (and in the desktop JVM test), or the desktop host, a C++ table of the same
// methods. Everything that calls the Java side (NativeUtils, the analytics bridge, Facebook)
// goes through here, so each backend is one small class.
//
// Main thread only.

#include <string>
#include <variant>
#include <vector>

// One argument or result of a static Java method. std::monostate is a null object (a null
// String argument) or "no value" (a void result); texts are UTF-8.
using JavaValue = std::variant<std::monostate, bool, int, double, std::string>;

// Which static method to call. The signature is a JNI method descriptor such as
// "(Ljava/lang/String;I)V"; its result letter says which alternative of JavaValue comes back.
struct JavaMethod {
    std::string className; // with slashes: "com/dadizeve/nativeactivity/AppActivity"
    std::string name;
    std::string signature;
};

class IJavaHost {
public:
    virtual ~IJavaHost() = default;
    // Calls the static method with arguments that match its signature. True when the method
    // was found and called; `result` then holds its value (std::monostate for void and for a
    // null String). False when the class or method cannot be found; `result` is left alone.
    virtual bool callStatic(const JavaMethod& method, const std::vector<JavaValue>& args,
                            JavaValue& result) = 0;
};

// Installs the host the game calls; null removes it. Not owned: the installer keeps it alive
// until it installs another or null.
void setJavaHost(IJavaHost* host);
IJavaHost* getJavaHost();

// Calls through the installed host. False, with a log line naming the method, when no host is
// installed or the host cannot find the method.
bool callJavaStatic(const JavaMethod& method, const std::vector<JavaValue>& args, JavaValue& result);

// The result letter of a JNI method descriptor ('V', 'I', 'Z', 'D', 'L' for any object, ...),
// or 0 when the descriptor is malformed.
char javaResultKind(const std::string& signature);
// True when the value can be passed for a parameter of the descriptor letter: bool for 'Z',
// int for 'I' and 'J', double for 'D' and 'F', a text or null for 'L' (Strings only).
bool javaValueFits(char kind, const JavaValue& value);
// The argument letters of a JNI method descriptor, one per argument ("Ljava/lang/String;I"
// gives "LI"; an array argument gives '['). Empty with ok false when malformed.
std::string javaArgumentKinds(const std::string& signature, bool& ok);
