// Small GL helpers shared by the 3D and UI passes. Everything needs a current context.
#pragma once

#include <epoxy/gl.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace tess {

// "#version 330 core" on desktop GL, "#version 300 es" plus precision on GLES: shader bodies
// are written once in the common subset and only this header changes.
std::string glslHeader();

// Compiles and links a program from the two shader bodies (without #version); attribute
// locations are fixed by `layout(location = N)` in the source. Returns 0 and logs the
// compiler's message on failure.
GLuint buildProgram(std::string_view vertexBody, std::string_view fragmentBody);

// A clamped 2D texture; `pixels` may be null (a render target).
GLuint makeTexture2D(GLenum internal, GLenum format, GLenum type, int width, int height,
                     const void* pixels, GLint filter);
// An RGBA8 texture with linear filtering, clamped; `rgba` may be null (storage only).
GLuint makeRgbaTexture(int width, int height, const std::uint8_t* rgba);

}  // namespace tess
