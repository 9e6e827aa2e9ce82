/*
 * Calls static Java methods with C++ values: callStatic gets the thread's environment, checks the
 * arguments against the signature, finds the class and method, converts the arguments, makes the
 * call and turns the result back into a JavaValue. The classes stored by preloadClasses serve
 * later calls and are released by the destructor. Local references are held in LocalRef objects,
 * so they are deleted on the early returns too. Pending Java exceptions are cleared, because most
 * JNI calls must not be made while one is pending.
 */
#include "platform/jni/JniJavaHost.h"

#include "platform/jni/JniStrings.h"

#include "engine/base/Log.h"

namespace {
// Deletes a local reference at the end of a scope.
class LocalRef {
public:
    LocalRef(JNIEnv* env, jobject object) : env_(env), object_(object) {}
    ~LocalRef() {
        if (object_ != nullptr) env_->DeleteLocalRef(object_);
    }
    LocalRef(const LocalRef&) = delete;
    LocalRef& operator=(const LocalRef&) = delete;
    // Lets a LocalRef live in a vector; the source is emptied so that only one of the two deletes
    // the reference.
    LocalRef(LocalRef&& other) noexcept : env_(other.env_), object_(other.object_) { other.object_ = nullptr; }
    jobject get() const { return object_; }

private:
    JNIEnv* env_;
    jobject object_;
};

// True (after logging and clearing it) when a Java exception is pending.
bool clearException(JNIEnv* env, const JavaMethod& method) {
    if (!env->ExceptionCheck()) return false;
    // Printed before clearing, since there is nothing left to print afterwards.
    env->ExceptionDescribe();
    env->ExceptionClear();
    engine::log("JNI: %s.%s%s threw", method.className.c_str(), method.name.c_str(),
                method.signature.c_str());
    return true;
}

// Converts one argument for a parameter of the given descriptor letter. False when the value
// does not fit the parameter (a caller's mistake) or Java is out of memory.
bool toJValue(JNIEnv* env, char kind, const JavaValue& value, jvalue& out, std::vector<LocalRef>& strings) {
    if (!javaValueFits(kind, value)) return false;
    switch (kind) {
    case 'Z': out.z = std::get<bool>(value) ? JNI_TRUE : JNI_FALSE; return true;
    case 'I': out.i = std::get<int>(value); return true;
    case 'J': out.j = std::get<int>(value); return true;
    case 'D': out.d = std::get<double>(value); return true;
    case 'F': out.f = static_cast<jfloat>(std::get<double>(value)); return true;
    default: break; // 'L'
    }
    // An empty value stands for a null reference. A string becomes a new Java string whose
    // reference is handed to `strings`.
    if (std::holds_alternative<std::monostate>(value)) {
        out.l = nullptr;
        return true;
    }
    jstring javaText = newJavaString(env, std::get<std::string>(value));
    if (javaText == nullptr) return false;
    strings.emplace_back(env, javaText);
    out.l = javaText;
    return true;
}
} // namespace

JniJavaHost::JniJavaHost(JavaVM* vm) : vm_(vm) {}

JniJavaHost::~JniJavaHost() {
    // At process exit the thread may be detached already; the references then die with the VM.
    void* env = nullptr;
    if (vm_ == nullptr || vm_->GetEnv(&env, JNI_VERSION_1_6) != JNI_OK) return;
    for (auto& entry : classes_) {
        if (entry.second != nullptr) static_cast<JNIEnv*>(env)->DeleteGlobalRef(entry.second);
    }
}

JNIEnv* JniJavaHost::environment() {
    if (vm_ == nullptr) return nullptr;
    void* env = nullptr;
    const jint state = vm_->GetEnv(&env, JNI_VERSION_1_6);
    if (state == JNI_OK) return static_cast<JNIEnv*>(env);
    if (state == JNI_EDETACHED && vm_->AttachCurrentThread(&env, nullptr) == JNI_OK) {
        return static_cast<JNIEnv*>(env);
    }
    engine::log("JNI: no environment for this thread (state %d)", static_cast<int>(state));
    return nullptr;
}

void JniJavaHost::preloadClasses(const std::vector<std::string>& classNames) {
    JNIEnv* env = environment();
    if (env == nullptr) return;
    for (const std::string& name : classNames) {
        // A name already stored is kept, so its global reference is not overwritten and lost.
        if (classes_.count(name) != 0) continue;
        jclass global = nullptr;
        LocalRef local(env, env->FindClass(name.c_str()));
        if (local.get() == nullptr) {
            // FindClass leaves an exception pending when it fails, and the next FindClass must not
            // be made with one.
            env->ExceptionClear();
            engine::log("JNI: class %s not found at start-up", name.c_str());
        } else {
            global = static_cast<jclass>(env->NewGlobalRef(local.get()));
        }
        classes_[name] = global;
    }
}

jclass JniJavaHost::findClass(JNIEnv* env, const std::string& className) {
    const auto known = classes_.find(className);
    // A stored null is returned as it is, without another search.
    if (known != classes_.end()) return known->second;
    jclass found = env->FindClass(className.c_str());
    if (found == nullptr) env->ExceptionClear();
    return found; // a local reference, released by the caller
}

bool JniJavaHost::callStatic(const JavaMethod& method, const std::vector<JavaValue>& args,
                             JavaValue& result) {
    JNIEnv* env = environment();
    if (env == nullptr) return false;
    bool ok = false;
    const std::string kinds = javaArgumentKinds(method.signature, ok);
    // There is one letter for each parameter, so kinds[i] belongs to args[i] below.
    if (!ok || kinds.size() != args.size()) {
        engine::assertFailed("arguments do not match the JNI signature", __func__, __LINE__);
        return false;
    }
    // The results the game reads: nothing, a flag, an int, a double or an object (a String).
    const char resultKind = javaResultKind(method.signature);
    if (std::string("VZIDL").find(resultKind) == std::string::npos) {
        engine::assertFailed("the game reads no result of this JNI type", __func__, __LINE__);
        return false;
    }
    const bool preloaded = classes_.count(method.className) != 0;
    jclass cls = findClass(env, method.className);
    // Classes looked up now are local references of this call.
    LocalRef classRef(env, preloaded ? nullptr : cls);
    if (cls == nullptr) return false;
    jmethodID id = env->GetStaticMethodID(cls, method.name.c_str(), method.signature.c_str());
    if (id == nullptr) {
        env->ExceptionClear();
        return false;
    }

    // Holds the Java strings until the call has returned; the jvalue entries are only bare copies
    // of these references.
    std::vector<LocalRef> strings;
    strings.reserve(args.size());
    std::vector<jvalue> values(args.size());
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (!toJValue(env, kinds[i], args[i], values[i], strings)) {
            engine::assertFailed("argument does not fit its JNI parameter", __func__, __LINE__);
            return false;
        }
    }
    const jvalue* argv = values.empty() ? nullptr : values.data();

    switch (resultKind) {
    case 'V':
        env->CallStaticVoidMethodA(cls, id, argv);
        result = std::monostate{};
        break;
    case 'Z': {
        const jboolean value = env->CallStaticBooleanMethodA(cls, id, argv);
        // clearException comes first, because the returned value means nothing after a throw; the
        // result is then false.
        result = !clearException(env, method) && value == JNI_TRUE;
        break;
    }
    case 'I': {
        const jint value = env->CallStaticIntMethodA(cls, id, argv);
        result = clearException(env, method) ? 0 : static_cast<int>(value);
        break;
    }
    case 'D': {
        const jdouble value = env->CallStaticDoubleMethodA(cls, id, argv);
        result = clearException(env, method) ? 0.0 : static_cast<double>(value);
        break;
    }
    default: { // 'L'
        LocalRef value(env, env->CallStaticObjectMethodA(cls, id, argv));
        if (clearException(env, method) || value.get() == nullptr) {
            // A null result and a throw look the same to the caller: an empty value.
            result = std::monostate{};
        } else if (method.signature.size() >= 18 &&
                   method.signature.compare(method.signature.size() - 18, 18, "Ljava/lang/String;") == 0) {
            result = javaStringToUtf8(env, static_cast<jstring>(value.get()));
        } else {
            result = std::monostate{}; // the game reads no other objects
        }
        break;
    }
    }
    // Needed for the void case, which has not looked for an exception yet; the others have. A
    // method that threw still counts as called, so the return is true.
    clearException(env, method);
    return true;
}
