/*
 * Uploads a GL texture the first time a picture is asked for and reuses it afterwards; unless
 * collect() runs, a dead picture's texture stays until its address is reused or the destructor
 * runs.
 */
#include "platform/picture_textures.h"

#include "platform/gl_util.h"

namespace tess {

PictureTextures::~PictureTextures() {
  for (auto& [key, e] : entries_) glDeleteTextures(1, &e.texture);
}

GLuint PictureTextures::texture(const std::shared_ptr<const Picture>& picture) {
  // The upload gets a bare pointer, so a buffer shorter than width * height * 4 bytes is turned
  // away here.
  if (!picture || picture->width <= 0 || picture->height <= 0 ||
      picture->rgba.size() < std::size_t(picture->width) * std::size_t(picture->height) * 4) {
    return 0;
  }
  auto it = entries_.find(picture.get());
  if (it != entries_.end()) {
    if (it->second.picture.lock() == picture) return it->second.texture;
    glDeleteTextures(1, &it->second.texture);  // the old picture died, its address came back
    entries_.erase(it);
  }
  GLuint tex = makeRgbaTexture(picture->width, picture->height, picture->rgba.data());
  entries_[picture.get()] = {picture, tex};
  return tex;
}

void PictureTextures::collect() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (it->second.picture.expired()) {
      glDeleteTextures(1, &it->second.texture);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace tess
