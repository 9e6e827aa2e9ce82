#pragma once
// A Java host made of C++ functions: a table of static "Java" methods, each named by class,
// method name and JNI signature exactly as the JNI backend would look it up. A call to a
// method the table lacks fails as a missing Java method does. The desktop host fills one with
// the host activity's methods; tests fill one to play a scripted host.

#include "platform/JavaHost.h"

#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <vector>

class JavaMethodTable : public IJavaHost {
public:
    // Receives the arguments (already checked against the signature's argument letters) and
    // returns the result; std::monostate for void and for a null String.
    using Handler = std::function<JavaValue(const std::vector<JavaValue>& args)>;

    // Adds or replaces a method. A malformed signature is refused with an assertion line.
    void define(const JavaMethod& method, Handler handler);
    void remove(const JavaMethod& method);
    bool defines(const JavaMethod& method) const;

    // Finds the method by class, name and signature. Arguments that do not fit the signature
    // (a String where an int belongs) are a caller's mistake: assertion line, call refused.
    bool callStatic(const JavaMethod& method, const std::vector<JavaValue>& args,
                    JavaValue& result) override;

private:
    using Key = std::tuple<std::string, std::string, std::string>;
    static Key keyOf(const JavaMethod& method) { return {method.className, method.name, method.signature}; }
    std::map<Key, Handler> methods_;
};
