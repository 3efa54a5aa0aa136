// The loading screen as a picture of its own, for work that holds a frame up (a big build
// being made): the screen "SceneLoading" shows, with its bar filled as far as the work has
// come. It lives in a small runtime of its own, apart from the scene being built.
#pragma once

#include <memory>

#include "engine/render_view.h"

namespace tess {

class LoadingBar;
class Runtime;

class LoadingPicture {
 public:
  // `brickIcon`: the brick's mesh in the library the picture is drawn with.
  explicit LoadingPicture(MeshId brickIcon);
  ~LoadingPicture();
  LoadingPicture(const LoadingPicture&) = delete;
  LoadingPicture& operator=(const LoadingPicture&) = delete;

  // The screen at `width` x `height` pixels with the bar `done` full (0 to 1).
  FrameView at(float done, int width, int height);

  // The brick the screen shows, found in `meshes` (kNoMesh when it is not there).
  static MeshId brickIconIn(const MeshLibrary& meshes);

 private:
  MeshId brickIcon_;
  std::unique_ptr<Runtime> screen_;
  LoadingBar* bar_ = nullptr;
};

}  // namespace tess
