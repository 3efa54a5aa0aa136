// Screen capture and PNG files. captureFrame needs a current GL context; the PNG functions
// do not.
#pragma once

#include <memory>
#include <string>

#include "engine/atomic_file.h"
#include "engine/render_view.h"

namespace tess {

// Reads the drawn frame (the bound read framebuffer, width x height pixels from its origin)
// into a picture, rows top to bottom and alpha forced opaque, as a screenshot shows it. Read
// before the buffers are swapped.
Picture captureFrame(int width, int height);

// Written whole or not at all (AtomicFile); false, with `*error` saying why, when nothing was
// written.
bool savePng(const std::string& path, const Picture& picture, std::string* error = nullptr,
             const AtomicFileOptions& options = {});
// Null when the file is missing or not an image.
std::shared_ptr<Picture> loadPng(const std::string& path);

// PNG bytes in memory; "" for an empty or short picture.
std::string encodePng(const Picture& picture);
// Null when the bytes are not an image, or one wider or taller than `maxSide` pixels (what
// a damaged header claims is never allocated).
std::shared_ptr<Picture> decodePng(const std::string& bytes, int maxSide);

}  // namespace tess
