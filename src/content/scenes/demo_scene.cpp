/*
 * Registers the "Demo" scene, whose builder sets up a sky, a camera, a ground box, three boxes in
 * the air and a canvas with one button. The solid boxes all go through addBox, both in the builder
 * and later from the button's listener. That listener runs after the builder has returned, so it
 * captures a runtime pointer and a shared counter by value.
 */
#include "content/scenes/demo_scene.h"

#include "content/scenes/scene_style.h"
#include "engine/camera.h"
#include "engine/material.h"
#include "engine/physics.h"
#include "engine/runtime.h"
#include "engine/tags.h"
#include "engine/ui.h"

namespace tess {

namespace {

Object& addBox(Runtime& rt, const std::string& name, Vec3 at, Vec3 size, Color c, bool isStatic) {
  // The name is built from the size alone, so boxes of equal size ask for the same mesh name.
  MeshId mesh = rt.meshes().add("demo box " + std::to_string(size.x) + "x" +
                                    std::to_string(size.y) + "x" + std::to_string(size.z),
                                makeBoxMesh(size));
  Object& o = rt.create(name);
  o.setPosition(at);
  o.add<Renderer>(mesh, makeMaterial(name, c));
  // BoxShape takes half extents: the 16x1x16 ground becomes 8, 0.5, 8.
  Body& b = o.add<Body>(std::vector<BoxShape>{{Vec3(0), size * 0.5f}}, 1.f);
  if (isStatic) b.motion = BodyMotion::Static;
  return o;
}

}  // namespace

void registerDemoScene(Runtime& rt) {
  rt.registerScene("Demo", [](Runtime& rt) {
    Object& sky = rt.create("Sky");
    sky.add<Renderer>(kNoMesh, makeMaterial("Sky", style::kDemoSky)).backdrop = true;

    Object& cam = rt.create("Main Camera");
    cam.setTag(tags::kMainCamera);
    cam.add<Camera>();
    cam.setPosition({0, 7, -16});
    cam.lookAt({0, 0, 0});

    // Centred at -0.5 with height 1, so its top face lies at y = 0.
    addBox(rt, "Ground", {0, -0.5f, 0}, {16, 1, 16}, style::kDemoGround, true);
    // Places the boxes at x = -3, 0, 3 and heights 3, 5, 7.
    for (int i = 0; i < 3; ++i)
      addBox(rt, "Box" + std::to_string(i), {-3.f + 3.f * float(i), 3.f + 2.f * float(i), 0},
             Vec3(1), style::kDemoBoxes[i], false);

    Object& canvas = rt.create("Canvas");
    canvas.setTag(tags::kBuildCanvas);
    canvas.add<Canvas>();
    canvas.add<UIRect>();
    Object& button = rt.create("ButtonSpawn", &canvas);
    auto& rect = button.add<UIRect>();
    rect.anchorMin = rect.anchorMax = {0.5f, 0};
    rect.pivot = {0.5f, 0};
    rect.size = {220, 70};
    button.setLocalPosition({0, 30, 0});
    auto& img = button.add<Image>();
    img.color = style::kDemoButton;
    img.cornerRadius = 16;
    Button& b = button.add<Button>();
    Object& label = rt.create("Label", &button);
    auto& lr = label.add<UIRect>();
    lr.anchorMin = {0, 0};
    lr.anchorMax = {1, 1};
    lr.size = {0, 0};
    auto& text = label.add<Text>();
    text.text = "Spawn";
    text.fontSize = 32;
    text.color = style::kWhite;

    Runtime* rtp = &rt;
    // On the heap because the listener's captures are const: the pointer cannot change, but the
    // number behind it can.
    auto count = std::make_shared<int>(0);
    b.addListener([rtp, count] {
      int n = ++*count;
      float x = float(rtp->random().range(-5, 6));
      addBox(*rtp, "Spawned" + std::to_string(n), {x, 8, 2.5f}, Vec3(1),
             hsvToRgb(rtp->random().value(), 0.7f, 0.9f), false);
    });
  });
}

}  // namespace tess
