#pragma once
// The Java host reached through JNI: static methods looked up by class, name and signature in
// the Java virtual machine the library was loaded into.
//
// Classes: Android lets native code find the app's own classes only while the library is being
// loaded (later lookups from the game thread see the system class loader alone), so the app's
// classes are found once, up front, with preloadClasses and held as global references. A class
// that was not found then stays missing. Any other class is looked up at the time of the call.
//
// Texts cross as UTF-16 (platform/jni/JniStrings.h). A Java exception thrown by a called
// method is logged and cleared; the call then gives the default of its result type.
// Main thread only; the thread is attached to the virtual machine on first use.

#include "platform/JavaHost.h"

#include <jni.h>

#include <map>
#include <string>
#include <vector>

class JniJavaHost : public IJavaHost {
public:
    // The virtual machine is not owned; it outlives the library.
    explicit JniJavaHost(JavaVM* vm);
    ~JniJavaHost() override;
    JniJavaHost(const JniJavaHost&) = delete;
    JniJavaHost& operator=(const JniJavaHost&) = delete;

    // Finds each class now (names with slashes) and keeps it for the life of this host.
    void preloadClasses(const std::vector<std::string>& classNames);

    bool callStatic(const JavaMethod& method, const std::vector<JavaValue>& args,
                    JavaValue& result) override;

    // The calling thread's JNI environment, attaching the thread when needed; null on failure.
    JNIEnv* environment();

private:
    jclass findClass(JNIEnv* env, const std::string& className);

    JavaVM* vm_;
    // Global references; a null entry is a preloaded class that was not found.
    std::map<std::string, jclass> classes_;
};
