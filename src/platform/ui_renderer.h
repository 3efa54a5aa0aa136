// Draws a FrameView's UI list on top of the 3D pass with Dear ImGui's draw lists: rounded
// panels (darker while pressed), pictures and mesh icons tinted by their colour, and DejaVu
// texts aligned in their rect. ImGui is only a drawing tool here: no widgets and no input.
// Needs a current GL context for its whole life; one UiRenderer per context.
#pragma once

#include <future>
#include <memory>

#include "platform/icon_cache.h"
#include "platform/picture_textures.h"
#include "platform/ui_fonts.h"

struct ImGuiContext;
struct ImDrawList;

namespace tess {

class UiRenderer {
 public:
  // Icons are drawn with the scene's mesh pass, so the meshes are uploaded once for both.
  explicit UiRenderer(MeshDrawer& drawer);
  ~UiRenderer();
  UiRenderer(const UiRenderer&) = delete;
  UiRenderer& operator=(const UiRenderer&) = delete;

  bool ok() const { return ok_; }

  // Starts building the font atlas this frame's texts need on another thread, so that the
  // scene pass is drawn meanwhile; draw() waits for it. Optional: draw() builds what it lacks.
  void prepare(const FrameView& frame);

  // Draws frame.ui in order into the bound framebuffer (width x height pixels). UI rects are
  // in the frame's screen pixels and are scaled when the drawable differs.
  void draw(const FrameView& frame, const MeshLibrary& meshes, int width, int height);

  // ImGui draw commands of the last draw().
  int lastDrawCalls() const { return drawCalls_; }
  const UiFonts& fonts() const { return fonts_; }

 private:
  void drawPanel(ImDrawList& list, const UIDraw& ui, const MeshLibrary& meshes);
  void drawText(ImDrawList& list, const UIDraw& ui);

  ImGuiContext* context_ = nullptr;
  bool ok_ = false;
  UiFonts fonts_;
  std::future<void> fontsBuilt_;  // prepare()'s atlas build; nothing else touches the atlas
  bool atlasBuilt_ = false;       // built, its texture not yet made
  IconCache icons_;
  PictureTextures pictures_;
  int drawCalls_ = 0;
};

}  // namespace tess
