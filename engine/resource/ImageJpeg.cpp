// JPEG reading and writing for Image. libjpeg reports fatal errors by calling a function that
// must not return; we leave through longjmp, so the functions that call setjmp hold no objects
// with destructors between setjmp and the libjpeg calls.

#include "engine/resource/Image.h"

#include "engine/base/Log.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <jpeglib.h>

namespace engine {

namespace {

struct JpegErrorManager {
    // Must stay the first member: libjpeg hands back a pointer to this part only, and onJpegError
    // casts it to the whole struct.
    jpeg_error_mgr base;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

// Formats the text before jumping, because the setjmp branch copies it out of the same manager.
// That manager lives in the frame of the function that called setjmp, so the jump is valid only
// while that function is still running.
void onJpegError(j_common_ptr info) {
    auto* manager = reinterpret_cast<JpegErrorManager*>(info->err);
    (*info->err->format_message)(info, manager->message);
    std::longjmp(manager->jump, 1);
}

void onJpegMessage(j_common_ptr) {
    // Warnings (corrupt but readable data) are not worth a log line per picture.
}

// Routes libjpeg's fatal errors to our longjmp and mutes its warnings.
jpeg_error_mgr* prepareErrors(JpegErrorManager& errors) {
    std::memset(&errors, 0, sizeof(errors));
    // jpeg_std_error fills in the default handlers, so our two replacements have to come after it.
    // Its own error_exit would end the process.
    jpeg_error_mgr* manager = jpeg_std_error(&errors.base);
    errors.base.error_exit = onJpegError;
    errors.base.output_message = onJpegMessage;
    return manager;
}

// Returns 0 on success, else fills message. Pixels are written as RGB rows into rgb.
int decodeJpegRgb(const uint8_t* data, size_t size, int maxSide, int64_t maxPixels, unsigned char** rgb,
                  int* width, int* height, char* message) {
    jpeg_decompress_struct info;
    JpegErrorManager errors;
    info.err = prepareErrors(errors);
    *rgb = nullptr;
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&info);
        std::free(*rgb);
        *rgb = nullptr;
        std::strcpy(message, errors.message);
        return 1;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
    jpeg_read_header(&info, TRUE);
    // The size from the header, before anything the size of the picture is allocated (a
    // progressive picture's start already holds all of its coefficients).
    if (info.image_width == 0 || info.image_height == 0 ||
        static_cast<int64_t>(info.image_width) * static_cast<int64_t>(info.image_height) > maxPixels) {
        jpeg_destroy_decompress(&info);
        std::strcpy(message, "unsupported size");
        return 1;
    }
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    if (info.output_width == 0 || info.output_height == 0 ||
        info.output_width > static_cast<JDIMENSION>(maxSide) ||
        info.output_height > static_cast<JDIMENSION>(maxSide) ||
        static_cast<int64_t>(info.output_width) * static_cast<int64_t>(info.output_height) > maxPixels ||
        info.output_components != 3) {
        jpeg_destroy_decompress(&info);
        std::strcpy(message, "unsupported size or colour layout");
        return 1;
    }
    size_t stride = static_cast<size_t>(info.output_width) * 3;
    *rgb = static_cast<unsigned char*>(std::malloc(stride * info.output_height));
    if (*rgb == nullptr) {
        jpeg_destroy_decompress(&info);
        std::strcpy(message, "out of memory");
        return 1;
    }
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = *rgb + stride * info.output_scanline;
        jpeg_read_scanlines(&info, &row, 1);
    }
    *width = static_cast<int>(info.output_width);
    *height = static_cast<int>(info.output_height);
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return 0;
}

// Returns 0 on success; *out is allocated by libjpeg with malloc.
int encodeJpegRgb(const unsigned char* rgb, int width, int height, int quality, unsigned char** out,
                  unsigned long* outSize, char* message) {
    jpeg_compress_struct info;
    JpegErrorManager errors;
    info.err = prepareErrors(errors);
    *out = nullptr;
    *outSize = 0;
    if (setjmp(errors.jump)) {
        jpeg_destroy_compress(&info);
        std::free(*out);
        *out = nullptr;
        std::strcpy(message, errors.message);
        return 1;
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, out, outSize);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // Reads in_color_space, so the fields above must be set first. It also installs default
    // quantisation tables, so jpeg_set_quality has to follow it.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    size_t stride = static_cast<size_t>(width) * 3;
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<unsigned char*>(rgb) + stride * info.next_scanline;
        jpeg_write_scanlines(&info, &row, 1);
    }
    // Flushes the last data and stores the final pointer and length, so *out and *outSize are to
    // be read only after this call.
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return 0;
}

} // namespace

bool Image::decodeJpeg(const uint8_t* data, size_t size, int64_t maxPixels) {
    unsigned char* rgb = nullptr;
    int width = 0;
    int height = 0;
    char message[JMSG_LENGTH_MAX] = {0};
    if (decodeJpegRgb(data, size, kMaxSide, maxPixels, &rgb, &width, &height, message) != 0) {
        log("image: bad JPEG: %s", message);
        return false;
    }
    if (!allocate(width, height)) {
        std::free(rgb);
        return false;
    }
    size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    for (size_t i = 0; i < count; ++i) {
        pixels_[i * 4] = rgb[i * 3];
        pixels_[i * 4 + 1] = rgb[i * 3 + 1];
        pixels_[i * 4 + 2] = rgb[i * 3 + 2];
        pixels_[i * 4 + 3] = 255;
    }
    std::free(rgb);
    return true;
}

// Copies the colour channels unblended, so a transparent pixel shows its stored colour in the
// JPEG. A quality outside 1..100 is clamped (0 becomes 1, 150 becomes 100) rather than refused.
std::vector<uint8_t> Image::encodeJpeg(int quality) const {
    std::vector<uint8_t> result;
    if (empty()) return result;
    size_t count = static_cast<size_t>(width_) * static_cast<size_t>(height_);
    std::vector<unsigned char> rgb(count * 3);
    for (size_t i = 0; i < count; ++i) {
        rgb[i * 3] = pixels_[i * 4];
        rgb[i * 3 + 1] = pixels_[i * 4 + 1];
        rgb[i * 3 + 2] = pixels_[i * 4 + 2];
    }
    if (quality < 1) quality = 1;
    if (quality > 100) quality = 100;
    unsigned char* out = nullptr;
    unsigned long outSize = 0;
    char message[JMSG_LENGTH_MAX] = {0};
    if (encodeJpegRgb(rgb.data(), width_, height_, quality, &out, &outSize, message) != 0) {
        log("image: cannot encode JPEG: %s", message);
        return result;
    }
    result.assign(out, out + outSize);
    // The bytes now live in result; libjpeg's malloc buffer is ours to release.
    std::free(out);
    return result;
}

} // namespace engine
