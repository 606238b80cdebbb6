// The decoders of encoded texture pages (PNG, "fioq", "2zoq"), called directly, through the
// page layer's hooks, or as jobs on the job system's workers.
#pragma once
#include <cstdint>

struct PageRowsSink;

// Receives the pixels (now owned by the callee) or null, the size or -1, and the user value.
using ImageDecodeCallback = void (*)(uint8_t* pixels, int width, int height, int64_t user);

// Queue a decode job; false when the blob, size or callback is missing or no job can be
// queued. The blob must stay alive until the callback runs (on the worker).
bool PNG_DecodeAsync(const uint8_t* blob, uint32_t size, ImageDecodeCallback callback,
                     int64_t user, bool allowScaling);
bool CompactImage_DecodeAsync(const uint8_t* blob, uint32_t size, ImageDecodeCallback callback,
                              int64_t user, bool allowScaling);

// Page-image size and decode by magic, for the page layer.
bool TexturePage_ReadImageSize(const uint8_t* data, uint32_t size, int* width, int* height);
bool TexturePage_DecodeImage(const uint8_t* data, uint32_t size, bool fullSize,
                             uint8_t** pixels, int* width, int* height);
// Points the page layer's decoder hooks at the two functions above.
// A compact page image decoded a band of rows at a time into the sink (the decodePageRows hook).
bool TexturePage_DecodeRows(const uint8_t* data, uint32_t size, PageRowsSink* sink);
void TexturePageDecoders_InstallHooks();
