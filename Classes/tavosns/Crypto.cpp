/*
 * Scrambles text, strings and whole files by exclusive-or with a repeating integer key, so the
 * same operation also restores them. The text and string forms work in place, while the file form
 * returns a new buffer that the caller owns. Without a usable key the bytes stay as they are.
 */
#include "tavosns/Crypto.h"

#include "manager/GameState.h"

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"

#include <cstdio>
#include <cstring>
#include <fstream>

CCrypto* CCrypto::GetInstance() {
    return GameState::get().getOrMake<CCrypto>(GameSlot::CRYPTO, [] { return std::unique_ptr<CCrypto>(new CCrypto()); });
}

void CCrypto::encode(char* text, const int* key, int keyLength) {
    if (text == nullptr || key == nullptr || keyLength <= 0) return;
    // Measured before the loop because a byte equal to its key's low byte turns into zero, as 5
    // does with key 5.
    const size_t length = std::strlen(text);
    for (size_t i = 0; i < length; ++i)
        text[i] = encodeChar(text[i], key[i % static_cast<size_t>(keyLength)]);
}

void CCrypto::encode(std::string& text, const int* key, int keyLength) {
    if (key == nullptr || keyLength <= 0) return;
    // Runs over size(), so zero bytes are scrambled too. With key {1, 2, 3}, byte 3 uses key[0]
    // again.
    for (size_t i = 0; i < text.size(); ++i)
        text[i] = encodeChar(text[i], key[i % static_cast<size_t>(keyLength)]);
}

std::unique_ptr<unsigned char[]> CCrypto::encode(const char* path, size_t* sizeOut, const int* key,
                                                 int keyLength) {
    if (path == nullptr || sizeOut == nullptr) {
        engine::log("Invalid parameters.");
        return nullptr;
    }
    *sizeOut = 0;
    const std::string fullPath = engine::FileUtils::getInstance().fullPathForFilename(path);
    std::unique_ptr<unsigned char[]> buffer;
    std::ifstream file(fullPath, std::ios::binary);
    if (!fullPath.empty() && file) {
        file.seekg(0, std::ios::end);
        const std::streamoff length = file.tellg();
        file.seekg(0, std::ios::beg);
        // tellg gives -1 on failure; the buffer then stays null and the failure branch below
        // reports it.
        if (length >= 0) {
            const auto size = static_cast<size_t>(length);
            // An empty file still gets a non-null buffer, which tells it apart from a failed open.
            buffer.reset(new unsigned char[size]);
            file.read(reinterpret_cast<char*>(buffer.get()), static_cast<std::streamsize>(size));
            // Only the bytes really read are scrambled and reported, even if the read falls short.
            const auto got = static_cast<size_t>(file.gcount());
            const bool usableKey = key != nullptr && keyLength > 0;
            for (size_t i = 0; i < got; ++i) {
                if (usableKey)
                    buffer[i] = static_cast<unsigned char>(
                        buffer[i] ^ (key[i % static_cast<size_t>(keyLength)] & 0xFF));
            }
            *sizeOut = got;
        }
    }
    if (!buffer) {
        const std::string message = std::string("Get data from file(") + path + ") failed!";
        engine::log("%s", message.c_str());
        return nullptr;
    }
    return buffer;
}

void CCrypto::encodeSimple(std::string& text) {
    // Flips the lowest bit: 0x61 becomes 0x60, and a second pass restores it.
    for (char& c : text)
        c = static_cast<char>(c ^ 1);
}
