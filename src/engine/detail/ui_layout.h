// UI layout and hit tests over the canvases of the scene (the type index keeps their list).
#pragma once

#include <vector>

#include "engine/object.h"
#include "engine/render_view.h"

namespace tess::detail {

struct RuntimeCore;

// Every active UI element in draw order: canvases by sort order (creation order among
// equals), each depth-first; nested canvases draw in their own turn.
std::vector<Object*> uiDrawOrder(const RuntimeCore& core);
struct UIShown {
  Object* object;
  Rect rect;
};
// The elements of uiDrawOrder that show (clipped ones only when whole), with their rects.
std::vector<UIShown> uiShownInOrder(const RuntimeCore& core);
Rect uiScreenRect(const RuntimeCore& core, const Object& o);
std::vector<Object*> uiRaycast(const RuntimeCore& core, Vec2 screen);
bool uiShown(const RuntimeCore& core, const Object& o);
float uiCanvasScale(const RuntimeCore& core);

}  // namespace tess::detail
