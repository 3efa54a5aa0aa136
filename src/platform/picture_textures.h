// GL textures for the UI's pictures, made once per Picture and kept while the picture lives
// (keyed by its address; a weak reference tells a freed address from a reused one).
// Pictures are treated as immutable. Needs a current GL context for its whole life.
#pragma once

#include <epoxy/gl.h>

#include <memory>
#include <unordered_map>

#include "engine/render_view.h"

namespace tess {

class PictureTextures {
 public:
  PictureTextures() = default;
  ~PictureTextures();
  PictureTextures(const PictureTextures&) = delete;
  PictureTextures& operator=(const PictureTextures&) = delete;

  // Texture with the picture's rows top row first; 0 for a null or empty picture.
  GLuint texture(const std::shared_ptr<const Picture>& picture);
  // Deletes the textures of pictures nobody holds any more.
  void collect();
  std::size_t size() const { return entries_.size(); }

 private:
  struct Entry {
    std::weak_ptr<const Picture> picture;
    GLuint texture = 0;
  };
  std::unordered_map<const Picture*, Entry> entries_;
};

}  // namespace tess
