#include "platform/ui_renderer.h"

#include <backends/imgui_impl_opengl3.h>
#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/worker_threads.h"

namespace tess {
namespace {

constexpr float kPressedShade = 0.72f;

ImU32 toImColor(const Color& c, float shade = 1.f) {
  // Clamps before rounding to the nearest byte: 0.5 becomes 128, and values above 1 stay at 255.
  // The shade darkens colour but leaves alpha alone.
  auto byte = [](float v) { return ImU32(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); };
  return IM_COL32(byte(c.r * shade), byte(c.g * shade), byte(c.b * shade), byte(c.a));
}

ImTextureID textureId(GLuint tex) {
  return reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(tex));
}

// Points into the text passed to layoutLines, so it is valid only while that string lives
// unchanged.
struct TextLine {
  const char* begin;
  const char* end;
  float width;
};

// Splits at newlines and wraps at word boundaries where a line is wider than the rect.
std::vector<TextLine> layoutLines(ImFont& font, float size, std::string_view text,
                                  float wrapWidth) {
  std::vector<TextLine> lines;
  // The wrap function takes a scale relative to the font's built size, while the measuring
  // function takes the size itself.
  const float scale = size / font.FontSize;
  const char* p = text.data();
  const char* const end = text.data() + text.size();
  for (;;) {
    const char* paragraphEnd = std::find(p, end, '\n');
    // The body runs at least once, so an empty paragraph still takes up a line: "a\n\nb" gives
    // three lines.
    do {
      const char* lineEnd = paragraphEnd;
      if (wrapWidth > 0 && font.CalcTextSizeA(size, FLT_MAX, 0, p, paragraphEnd).x > wrapWidth) {
        lineEnd = font.CalcWordWrapPositionA(scale, p, paragraphEnd, wrapWidth);
        if (lineEnd == p) lineEnd = std::min(p + 1, paragraphEnd);  // a word wider than the rect
      }
      // Trailing spaces are left out of the width, or they would shift centred and right-aligned
      // lines.
      const char* trimmed = lineEnd;
      while (trimmed > p && trimmed[-1] == ' ') --trimmed;
      lines.push_back({p, trimmed, font.CalcTextSizeA(size, FLT_MAX, 0, p, trimmed).x});
      // Spaces at a break are swallowed, so the next line starts with a word.
      p = lineEnd;
      while (p < paragraphEnd && *p == ' ') ++p;
    } while (p < paragraphEnd);
    if (paragraphEnd == end) break;
    p = paragraphEnd + 1;
  }
  return lines;
}

}  // namespace

UiRenderer::UiRenderer(MeshDrawer& drawer) : icons_(drawer) {
  IMGUI_CHECKVERSION();
  ImGuiContext* previous = ImGui::GetCurrentContext();
  context_ = ImGui::CreateContext();
  // CreateContext makes the new context current only when there was none, so it is selected
  // explicitly.
  ImGui::SetCurrentContext(context_);
  ImGuiIO& io = ImGui::GetIO();
  // Keeps ImGui from reading or writing its settings file.
  io.IniFilename = nullptr;
  io.LogFilename = nullptr;
  ok_ = ImGui_ImplOpenGL3_Init(epoxy_is_desktop_gl() ? "#version 330 core" : "#version 300 es");
  // Device objects now, so that the first frame's atlas is built once, by us, not again by
  // the backend's lazy start.
  if (ok_) ok_ = ImGui_ImplOpenGL3_CreateDeviceObjects();
  // Drops the CPU copy of the start-up atlas; the first draw rebuilds the atlas anyway.
  io.Fonts->ClearTexData();
  ImGui::SetCurrentContext(previous ? previous : context_);
}

UiRenderer::~UiRenderer() {
  if (fontsBuilt_.valid()) fontsBuilt_.wait();
  ImGuiContext* previous = ImGui::GetCurrentContext();
  ImGui::SetCurrentContext(context_);
  if (ok_) ImGui_ImplOpenGL3_Shutdown();
  ImGui::DestroyContext(context_);
  if (previous != context_) ImGui::SetCurrentContext(previous);
}

void UiRenderer::prepare(const FrameView& frame) {
  if (!kWorkerThreads || !ok_ || fontsBuilt_.valid() || !fonts_.want(frame.ui)) return;
  // The atlas is plain CPU work (the texture is made in draw()); until draw() waits for it,
  // no ImGui call is made on this thread.
  ImGuiContext* previous = ImGui::GetCurrentContext();
  ImGui::SetCurrentContext(context_);
  ImFontAtlas* atlas = ImGui::GetIO().Fonts;
  ImGui::SetCurrentContext(previous ? previous : context_);
  // Where no thread can be had, draw() builds it when it waits for it.
  fontsBuilt_ = std::async(std::launch::async | std::launch::deferred,
                           [this, atlas] { fonts_.rebuild(*atlas); });
}

void UiRenderer::draw(const FrameView& frame, const MeshLibrary& meshes, int width, int height) {
  drawCalls_ = 0;
  if (fontsBuilt_.valid()) {  // before any ImGui call: the build uses ImGui's allocator
    fontsBuilt_.get();
    atlasBuilt_ = true;
  }
  if (!ok_ || width <= 0 || height <= 0) return;
  ImGuiContext* previous = ImGui::GetCurrentContext();
  ImGui::SetCurrentContext(context_);

  float screenW = frame.screenWidth > 0 ? float(frame.screenWidth) : float(width);
  float screenH = frame.screenHeight > 0 ? float(frame.screenHeight) : float(height);
  ImGuiIO& io = ImGui::GetIO();
  io.DisplaySize = ImVec2(screenW, screenH);
  io.DisplayFramebufferScale = ImVec2(float(width) / screenW, float(height) / screenH);
  io.DeltaTime = 1.f / 60.f;  // nothing here animates; ImGui only needs it positive

  if (fonts_.want(frame.ui)) {  // texts prepare() did not see
    fonts_.rebuild(*io.Fonts);
    atlasBuilt_ = true;
  }
  if (atlasBuilt_) {
    ImGui_ImplOpenGL3_DestroyFontsTexture();
    ImGui_ImplOpenGL3_CreateFontsTexture();
    io.Fonts->ClearTexData();  // on the GPU now; the pixels are not needed again
    atlasBuilt_ = false;
  }
  ImGui_ImplOpenGL3_NewFrame();
  ImGui::NewFrame();
  ImDrawList& list = *ImGui::GetForegroundDrawList();
  for (const UIDraw& ui : frame.ui) {
    if (ui.kind == UIDraw::Kind::Text) {
      drawText(list, ui);
    } else {
      drawPanel(list, ui, meshes);
    }
  }
  ImGui::Render();
  ImDrawData* data = ImGui::GetDrawData();
  for (int i = 0; i < data->CmdListsCount; ++i) drawCalls_ += data->CmdLists[i]->CmdBuffer.Size;
  ImGui_ImplOpenGL3_RenderDrawData(data);
  pictures_.collect();

  ImGui::SetCurrentContext(previous ? previous : context_);
}

void UiRenderer::drawPanel(ImDrawList& list, const UIDraw& ui, const MeshLibrary& meshes) {
  const Rect& r = ui.rect;
  if (r.w <= 0 || r.h <= 0) return;
  ImVec2 min(r.x, r.y), max(r.x + r.w, r.y + r.h);
  ImU32 color = toImColor(ui.color, ui.pressed ? kPressedShade : 1.f);
  // At most half the shorter side: a 100 x 40 panel with radius 30 gets 20.
  float rounding = std::min(ui.cornerRadius, std::min(r.w, r.h) * 0.5f);

  // A picture wins over an icon when both have a texture.
  if (GLuint tex = pictures_.texture(ui.picture)) {
    list.AddImageRounded(textureId(tex), min, max, ImVec2(0, 0), ImVec2(1, 1), color, rounding);
  } else if (GLuint icon = icons_.icon(ui.icon, meshes)) {
    // Square icon centred in the rect; the texture is bottom row first, so v is flipped.
    float side = std::min(r.w, r.h);
    // In a 100 x 40 rect the icon is 40 wide and starts 30 from the left.
    ImVec2 at(r.x + (r.w - side) * 0.5f, r.y + (r.h - side) * 0.5f);
    list.AddImage(textureId(icon), at, ImVec2(at.x + side, at.y + side), ImVec2(0, 1), ImVec2(1, 0),
                  color);
  } else if (!ui.picture && ui.icon == kNoMesh) {
    // Only a panel that names neither picture nor icon is filled; one whose texture is not
    // available draws nothing instead of a solid block.
    list.AddRectFilled(min, max, color, rounding);
  }
}

void UiRenderer::drawText(ImDrawList& list, const UIDraw& ui) {
  if (ui.text.empty()) return;
  float size = ui.fontSize > 0 ? ui.fontSize : 18.f;
  // The face may be built larger than asked for; AddText scales it to `size`.
  ImFont* font = fonts_.pick(size, ui.bold);
  if (!font) return;
  const Rect& r = ui.rect;
  std::vector<TextLine> lines = layoutLines(*font, size, ui.text, r.w);
  // Centres the block of lines: two lines of 20 in a height of 60 start 10 down. Too many lines
  // make the offset negative and spill equally above and below.
  float y = r.y + (r.h - size * float(lines.size())) * 0.5f;
  ImU32 color = toImColor(ui.color, ui.pressed ? kPressedShade : 1.f);
  for (const TextLine& line : lines) {
    float x = r.x;
    // With a rect of width 0 nothing wraps, and this centres the line on r.x.
    if (ui.align == TextAlign::Center) x += (r.w - line.width) * 0.5f;
    if (ui.align == TextAlign::Right) x += r.w - line.width;
    list.AddText(font, size, ImVec2(x, y), color, line.begin, line.end);
    y += size;
  }
}

}  // namespace tess
