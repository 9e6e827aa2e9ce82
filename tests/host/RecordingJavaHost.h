#pragma once
// A Java host for tests that writes down every call ("name signature" and the arguments) and
// answers from a table; methods named in `missing` are not found, as on a host that lacks them.

#include "platform/JavaHost.h"

#include <map>
#include <set>
#include <string>
#include <vector>

struct RecordedCall {
    std::string className;
    std::string name;
    std::string signature;
    std::vector<JavaValue> args;
};

class RecordingJavaHost : public IJavaHost {
public:
    RecordingJavaHost() { setJavaHost(this); }
    ~RecordingJavaHost() override { setJavaHost(nullptr); }

    bool callStatic(const JavaMethod& method, const std::vector<JavaValue>& args, JavaValue& result) override {
        if (missing.count(method.name) != 0) return false;
        calls.push_back({method.className, method.name, method.signature, args});
        const auto answer = answers.find(method.name);
        result = answer != answers.end() ? answer->second : JavaValue{};
        return true;
    }

    std::vector<RecordedCall> calls;
    std::map<std::string, JavaValue> answers;
    std::set<std::string> missing;
};
