/*
 * Handlers sit in a map keyed by class, name and signature together, so overloads that differ only
 * in signature are separate entries, and callStatic relies on define having let in only signatures
 * that parse.
 */
#include "host/JavaMethodTable.h"

#include "engine/base/Log.h"

void JavaMethodTable::define(const JavaMethod& method, Handler handler) {
    bool ok = false;
    javaArgumentKinds(method.signature, ok);
    if (!ok) {
        engine::assertFailed("malformed JNI signature", __func__, __LINE__);
        return;
    }
    methods_[keyOf(method)] = std::move(handler);
}

void JavaMethodTable::remove(const JavaMethod& method) { methods_.erase(keyOf(method)); }

bool JavaMethodTable::defines(const JavaMethod& method) const { return methods_.count(keyOf(method)) != 0; }

bool JavaMethodTable::callStatic(const JavaMethod& method, const std::vector<JavaValue>& args,
                                 JavaValue& result) {
    const auto found = methods_.find(keyOf(method));
    if (found == methods_.end()) return false;
    bool ok = false;
    const std::string kinds = javaArgumentKinds(method.signature, ok);
    // The counts must be equal before the loop runs, because it uses the argument's index to pick
    // the letter in kinds.
    if (kinds.size() != args.size()) {
        engine::assertFailed("arguments do not match the JNI signature", __func__, __LINE__);
        return false;
    }
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (!javaValueFits(kinds[i], args[i])) {
            engine::assertFailed("argument does not fit its JNI parameter", __func__, __LINE__);
            return false;
        }
    }
    // Copied first: the handler may redefine or remove its own entry.
    const Handler handler = found->second;
    // result is written only here, so a call that returns false leaves the caller's value as it
    // was.
    result = handler(args);
    return true;
}
