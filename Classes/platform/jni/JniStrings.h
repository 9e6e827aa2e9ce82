#pragma once
// Texts across JNI. Java strings are UTF-16; the game's texts are UTF-8. JNI's own "UTF"
// calls use a modified UTF-8 that differs for characters outside the basic plane (emoji in a
// player's name) and for the NUL byte, so texts are converted here through UTF-16 instead.

#include <jni.h>

#include <string>

// UTF-8 to UTF-16. Each invalid byte becomes U+FFFD, so any bytes give a valid string.
std::u16string utf8ToUtf16(const std::string& utf8);
// UTF-16 to UTF-8. A lone surrogate becomes U+FFFD.
std::string utf16ToUtf8(const std::u16string& utf16);

// A new local reference to a Java string holding the text; null when Java is out of memory
// (its exception is cleared and logged).
jstring newJavaString(JNIEnv* env, const std::string& utf8);
// The characters of a Java string as UTF-8; empty for null.
std::string javaStringToUtf8(JNIEnv* env, jstring text);
