// A window with a small scene for looking at the renderer: a green ground slab, a few
// coloured bricks, catalogue icons and a labelled button.
//   platform_demo [--screenshot FILE --after SECONDS] [--boxes N]
// --boxes N replaces the scene by N identical boxes and prints draw calls and frame times.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>
#include <string>

#include "platform/capture.h"
#include "platform/frame_cap.h"
#include "platform/renderer.h"
#include "platform/ui_renderer.h"
#include "platform/window.h"

namespace {

using namespace tess;

// An empty screenshot name means none is taken, and boxes at zero or below keeps the demo scene.
struct Options {
  std::string screenshot;
  double after = 1.0;
  int boxes = 0;
};

Options parse(int argc, char** argv) {
  Options o;
  // Arguments are read as name and value pairs. A last name without a value is ignored, and an
  // unknown name is skipped together with its value. Text that is not a number becomes 0 through
  // atof or atoi.
  for (int i = 1; i + 1 < argc; i += 2) {
    if (!std::strcmp(argv[i], "--screenshot")) o.screenshot = argv[i + 1];
    if (!std::strcmp(argv[i], "--after")) o.after = std::atof(argv[i + 1]);
    if (!std::strcmp(argv[i], "--boxes")) o.boxes = std::atoi(argv[i + 1]);
  }
  return o;
}

// Appends `part` to `mesh`, moved by `offset`.
void append(MeshData& mesh, const MeshData& part, Vec3 offset) {
  // Taken before the new positions go in: with 24 vertices already in the mesh, the part's index 2
  // becomes 26.
  auto base = std::uint32_t(mesh.positions.size());
  for (Vec3 p : part.positions) mesh.positions.push_back(p + offset);
  mesh.normals.insert(mesh.normals.end(), part.normals.begin(), part.normals.end());
  for (auto i : part.indices) mesh.indices.push_back(base + i);
}

// A capped cylinder standing on y = 0, its sides counter-clockwise seen from outside.
MeshData makeStud(float radius, float height, int segments = 20) {
  // Each segment adds four vertices for its side and three for its top, so the default 20 segments
  // give 140 vertices and 180 indices. The rim is duplicated because the side needs radial normals
  // and the top needs upward ones. There is no bottom face.
  MeshData m;
  for (int i = 0; i < segments; ++i) {
    float a0 = 2.f * float(M_PI) * float(i) / float(segments);
    float a1 = 2.f * float(M_PI) * float(i + 1) / float(segments);
    Vec3 d0(std::cos(a0), 0, std::sin(a0)), d1(std::cos(a1), 0, std::sin(a1));
    auto base = std::uint32_t(m.positions.size());
    m.positions.insert(m.positions.end(),
                       {d0 * radius, d1 * radius, d1 * radius + Vec3(0, height, 0),
                        d0 * radius + Vec3(0, height, 0)});
    m.normals.insert(m.normals.end(), {d0, d1, d1, d0});
    // The angle turns from +x towards +z, so 0, 1, 2 would face inward; 0, 2, 1 faces outward. The
    // top below swaps its corners for the same reason.
    for (std::uint32_t k : {0u, 2u, 1u, 0u, 3u, 2u}) m.indices.push_back(base + k);
    auto top = std::uint32_t(m.positions.size());
    m.positions.insert(m.positions.end(), {Vec3(0, height, 0), d0 * radius + Vec3(0, height, 0),
                                           d1 * radius + Vec3(0, height, 0)});
    m.normals.insert(m.normals.end(), 3, Vec3(0, 1, 0));
    for (std::uint32_t k : {0u, 2u, 1u}) m.indices.push_back(top + k);
  }
  return m;
}

MeshData makeBrick(int studsX, int studsZ, float height) {
  // The box is centred on its origin, so the studs start at half the height. Along x, four studs
  // stand at -1.5, -0.5, 0.5 and 1.5.
  MeshData m = makeBoxMesh({float(studsX), height, float(studsZ)});
  MeshData stud = makeStud(0.3f, 0.18f);
  for (int x = 0; x < studsX; ++x) {
    for (int z = 0; z < studsZ; ++z) {
      append(m, stud,
             {float(x) - float(studsX - 1) * 0.5f, height * 0.5f,
              float(z) - float(studsZ - 1) * 0.5f});
    }
  }
  return m;
}

Mat4 at(Vec3 position, float yawDegrees = 0) {
  // The rotation applies first, so a brick turns about its own centre and not about the world's
  // origin.
  return glm::translate(Mat4(1), position) * glm::mat4_cast(yawRotation(yawDegrees));
}

FrameView sceneView(MeshLibrary& meshes, int width, int height) {
  FrameView f;
  f.sky = Color::bytes(150, 200, 240, 255);
  f.hasCamera = true;
  f.camera.position = {0, 7.5f, -13};
  // A positive turn about x tips local +z downward: from 7.5 up at z = -13, the line of sight
  // meets the ground near z = 2.4.
  f.camera.rotation = yawRotation(0) * glm::angleAxis(glm::radians(26.f), Vec3(1, 0, 0));
  f.screenWidth = width;
  f.screenHeight = height;

  MeshId ground = meshes.add("demo/ground", makeBoxMesh({40, 0.4f, 40}));
  MeshId brick2x4 = meshes.add("demo/brick2x4", makeBrick(4, 2, 1.2f));
  MeshId brick2x2 = meshes.add("demo/brick2x2", makeBrick(2, 2, 1.2f));
  MeshId plate1x6 = meshes.add("demo/plate1x6", makeBrick(6, 1, 0.4f));
  // Heights are of centres: the 0.4 slab at -0.2 has its top at y = 0, a 1.2 brick at 0.6 rests on
  // it, and one at 1.8 rests on that brick's body.
  f.items.push_back({ground, at({0, -0.2f, 0}), Color::bytes(88, 171, 65, 255)});
  f.items.push_back({brick2x4, at({-3, 0.6f, 0}), Color::bytes(201, 26, 9, 255)});
  f.items.push_back({brick2x4, at({-3, 1.8f, 0.5f}, 90), Color::bytes(242, 205, 55, 255)});
  f.items.push_back({brick2x2, at({1, 0.6f, -1}), Color::bytes(0, 85, 191, 255)});
  f.items.push_back({brick2x2, at({1, 1.8f, -1}, 15), Color::bytes(245, 245, 245, 255)});
  f.items.push_back({plate1x6, at({3.5f, 0.2f, 2}, -30), Color::bytes(254, 138, 24, 255)});
  f.items.push_back({brick2x4, at({4, 0.6f, -3}, 60), Color::bytes(35, 120, 65, 255)});
  f.items.push_back({brick2x2, at({-6, 0.6f, -3}), Color::bytes(160, 95, 53, 255)});

  // A catalogue strip: icons in the colour in use, the chosen one pressed.
  float stripY = float(height) - 110;
  f.ui.push_back(
      {.rect = {20, stripY, 360, 90}, .color = {0.1f, 0.12f, 0.16f, 0.75f}, .cornerRadius = 16});
  MeshId kinds[] = {brick2x4, brick2x2, plate1x6};
  for (int i = 0; i < 3; ++i) {
    // A step of 116 leaves 12 between cells 104 wide. The last one ends at 368, 12 short of the
    // strip's right edge at 380, matching the left margin.
    Rect cell{32 + float(i) * 116, stripY + 8, 104, 74};
    f.ui.push_back({.rect = cell, .color = {1, 1, 1, i == 1 ? 0.35f : 0.15f}, .cornerRadius = 12});
    f.ui.push_back({.rect = cell, .color = Color::bytes(201, 26, 9, 255), .icon = kinds[i]});
  }
  // A button with a label.
  Rect button{float(width) - 240, 24, 216, 64};
  // The x position follows the window's width: 240 in from the right with a width of 216 keeps a
  // margin of 24.
  f.ui.push_back({.rect = button, .color = Color::bytes(255, 178, 38, 255), .cornerRadius = 18});
  f.ui.push_back({.kind = UIDraw::Kind::Text,
                  .rect = button,
                  .color = {0.15f, 0.1f, 0.05f, 1},
                  .text = "Build",
                  .fontSize = 30,
                  .bold = true});
  f.ui.push_back({.kind = UIDraw::Kind::Text,
                  .rect = {24, 20, 600, 40},
                  .color = {1, 1, 1, 1},
                  .text = "Tessellon platform demo",
                  .fontSize = 26,
                  .align = TextAlign::Left});
  return f;
}

FrameView boxesView(MeshLibrary& meshes, int count, int width, int height) {
  FrameView f;
  f.hasCamera = true;
  // The smallest square grid that holds them all: 10 boxes give a side of 4, with the last row
  // part filled. The camera's height and distance grow with it. A count of at least 1 is expected,
  // which main checks.
  int side = int(std::ceil(std::sqrt(double(count))));
  f.camera.position = {0, float(side) * 0.9f, -float(side) * 0.9f};
  f.camera.rotation = glm::angleAxis(glm::radians(40.f), Vec3(1, 0, 0));
  f.screenWidth = width;
  f.screenHeight = height;
  MeshId box = meshes.add("demo/box", makeBoxMesh({2, 1.2f, 2}));
  for (int i = 0; i < count; ++i) {
    // With a side of 4 the columns stand at -4.4, -2.2, 0 and 2.2, and rows run away from the
    // camera. The pitch of 2.2 leaves 0.2 between boxes 2 wide.
    Vec3 p(float(i % side - side / 2) * 2.2f, 0, float(i / side) * 2.2f);
    // The hue repeats every 29 boxes and stops at 28/29, since a hue of 1 would equal 0.
    f.items.push_back({box, at(p), hsvToRgb(float(i % 29) / 29.f, 0.7f, 0.9f)});
  }
  return f;
}

}  // namespace

int main(int argc, char** argv) {
  Options options = parse(argc, argv);
  std::string error;
  auto window = Window::open({.title = "Tessellon platform demo"}, &error);
  if (!window) {
    std::fprintf(stderr, "platform_demo: %s\n", error.c_str());
    return 1;
  }
  SceneRenderer renderer;
  // Locals are destroyed in reverse order, so ui goes before the renderer whose mesh drawer it was
  // given, and the window after both.
  UiRenderer ui(renderer.meshDrawer());
  if (!renderer.ok() || !ui.ok()) return 1;

  MeshLibrary meshes;
  FrameCap cap(300);
  auto start = std::chrono::steady_clock::now();
  double reportAt = 1.0, frameSeconds = 0;
  int frames = 0;
  for (bool running = true; running;) {
    // Clearing running does not cut the frame short: it is still drawn, and a screenshot that is
    // due is still written.
    for (const WindowEvent& e : window->poll()) {
      if (e.type == WindowEvent::Type::Quit) running = false;
      if (e.type == WindowEvent::Type::Key && e.key == Key::Back) running = false;
    }
    // Asked for again every frame, so the view and both renderers follow a resized window.
    int w = window->drawableWidth(), h = window->drawableHeight();
    auto frameStart = std::chrono::steady_clock::now();
    FrameView view =
        options.boxes > 0 ? boxesView(meshes, options.boxes, w, h) : sceneView(meshes, w, h);
    renderer.draw(view, meshes, w, h);
    ui.draw(view, meshes, w, h);
    glFinish();  // so the measured time includes the GPU's work
    // Covers building the view and both draws, but not present or the cap's wait, so the frame cap
    // does not inflate the printed time.
    frameSeconds +=
        std::chrono::duration<double>(std::chrono::steady_clock::now() - frameStart).count();
    ++frames;

    double elapsed =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // The averages cover the frames since the last report. At least one has been counted by here,
    // so the division is never by zero.
    if (options.boxes > 0 && elapsed >= reportAt) {
      std::printf("boxes %d: %d draw calls, %lld triangles, %.2f ms a frame (%d frames)\n",
                  options.boxes, renderer.lastFrame().drawCalls,
                  static_cast<long long>(renderer.lastFrame().triangles),
                  1000 * frameSeconds / frames, frames);
      std::fflush(stdout);
      reportAt += 1.0;
      frameSeconds = 0;
      frames = 0;
    }
    // Taken before present, while the drawn frame can still be read. The program ends here either
    // way, and its exit code tells whether the file was written.
    if (!options.screenshot.empty() && elapsed >= options.after) {
      std::string error;
      bool saved = savePng(options.screenshot, captureFrame(w, h), &error);
      std::printf("%s %s (%dx%d, msaa %s)\n", saved ? "wrote" : "could not write",
                  saved ? options.screenshot.c_str() : error.c_str(), w, h,
                  window->multisampled() ? "on" : "off");
      return saved ? 0 : 1;
    }
    window->present();
    cap.wait();
  }
  return 0;
}
