/*
 * Builds shader programs and textures and hands back plain GL names that the caller owns and must
 * delete. A program goes through compile once per stage, with the header for the running GL
 * flavour put in front, and is then linked. Failures print the driver's log and yield 0, with
 * whatever was created on the way deleted.
 */
#include "platform/gl_util.h"

#include <cstdio>
#include <vector>

namespace tess {
namespace {

GLuint compile(GLenum stage, std::string_view body) {
  // The header must come first, as GLSL allows nothing but comments and white space before
  // #version.
  std::string source = glslHeader();
  source.append(body);
  const char* text = source.c_str();
  GLuint shader = glCreateShader(stage);
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    std::fprintf(stderr, "platform: shader did not compile: %s\n", log);
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

std::string glslHeader() {
  if (epoxy_is_desktop_gl()) return "#version 330 core\n";
  return "#version 300 es\nprecision highp float;\nprecision highp int;\n";
}

GLuint buildProgram(std::string_view vertexBody, std::string_view fragmentBody) {
  GLuint vs = compile(GL_VERTEX_SHADER, vertexBody);
  GLuint fs = compile(GL_FRAGMENT_SHADER, fragmentBody);
  // Both stages are compiled before this test, so errors in both are logged in one run. The one
  // that succeeded must still be deleted.
  if (!vs || !fs) {
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    return 0;
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  // Attached shaders are only marked for deletion here and go away together with the program.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetProgramInfoLog(program, sizeof log, nullptr, log);
    std::fprintf(stderr, "platform: shader program did not link: %s\n", log);
    glDeleteProgram(program);
    return 0;
  }
  return program;
}

GLuint makeTexture2D(GLenum internal, GLenum format, GLenum type, int width, int height,
                     const void* pixels, GLint filter) {
  GLuint tex = 0;
  glGenTextures(1, &tex);
  glBindTexture(GL_TEXTURE_2D, tex);
  // The default minifying filter expects mipmaps, and a texture with a single level would be
  // incomplete under it.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // Rows are tightly packed. The default alignment of 4 would misread, for example, a one-byte
  // format 5 pixels wide, expecting 8 bytes a row.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GLint(internal), width, height, 0, format, type, pixels);
  glBindTexture(GL_TEXTURE_2D, 0);
  return tex;
}

GLuint makeRgbaTexture(int width, int height, const std::uint8_t* rgba) {
  return makeTexture2D(GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, width, height, rgba, GL_LINEAR);
}

}  // namespace tess
