// The engine's camera as GL matrices. The engine's camera frame is left-handed (looks along
// local +z, +x right, +y up); GL's eye space looks along -z. Mirroring z between the two keeps
// the picture as the engine predicts it: camera-local (x, y, z) lands at
// ndc = (x / (z tan(fovY/2) aspect), y / (z tan(fovY/2))). The mirror also flips triangle
// winding: faces that are counter-clockwise around their outward normal appear clockwise in
// the window, so the mesh pass culls with glFrontFace(GL_CW).
#pragma once

#include "engine/render_view.h"

namespace tess {

struct ViewProjection {
  Mat4 view{1};
  Mat4 projection{1};
};

// aspect = drawable width / height.
ViewProjection cameraMatrices(const CameraView& camera, float aspect);

}  // namespace tess
