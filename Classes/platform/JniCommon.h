#pragma once
// The game's call helpers for static Java methods: each takes the method name, the class name
// (with slashes) and the arguments, and fixes the JNI signature from their types. A method the
// installed Java host lacks makes the call do nothing and give the default written beside it.
// Texts are UTF-8; a null text is passed as an empty one. Main thread only.

#include <string>

// "()V"
void jniCommonVoidCall(const char* method, const char* className);
// "(Ljava/lang/String;)V"
void jniCommonVoidCall(const char* method, const char* className, const char* text);
// "(Ljava/lang/String;Ljava/lang/String;)V"
void jniCommonVoidCall(const char* method, const char* className, const char* text1, const char* text2);
// "(Ljava/lang/String;I)V"
void jniCommonVoidCall(const char* method, const char* className, const char* text, int number);
// "(I)V"
void jniCommonVoidCall(const char* method, const char* className, int number);
// "(II)V"
void jniCommonVoidCall(const char* method, const char* className, int number1, int number2);
// "(Z)V"
void jniCommonVoidCall(const char* method, const char* className, bool flag);
// "(Ljava/lang/String;)I"; 0 when missing.
int jniCommonIntCall(const char* method, const char* className, const char* text);
// "(Z)Z"; false when missing.
bool jniCommonBoolCall(const char* method, const char* className, bool flag);
// "()Ljava/lang/String;": the returned text as UTF-8; empty when missing or null.
std::string jniCommonStringCall(const char* method, const char* className);
