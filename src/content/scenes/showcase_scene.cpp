// "Showcase": every brick kind side by side on the plate in a few palette colours, for
// looking at the catalogue (and the README's picture).
#include <algorithm>

#include "content/brick_catalogue.h"
#include "content/game_content.h"
#include "engine/camera.h"
#include "engine/physics.h"
#include "engine/runtime.h"
#include "engine/tags.h"
#include "game/surroundings/ground_plate.h"

namespace tess {

void buildShowcaseScene(Runtime& rt, const GameContent& content) {
  Object& sky = rt.create("panelZemin");
  sky.add<Renderer>(kNoMesh, content.sky).backdrop = true;

  Object& camera = rt.create("Main Camera");
  camera.setTag(tags::kMainCamera);
  camera.add<Camera>().fovY = 56;
  camera.setPosition({0, 11.5f, -17.5f});
  camera.lookAt({0, 0, -2.5f});

  layGroundPlate(rt, *content.groundTile, plate::kFirstRowZ);

  // Rows of kinds, left to right, with room between them; colours cycle through the palette.
  const int colours[] = {12, 4, 20, 8, 16, 1, 24, 6, 26};
  constexpr float kCell = content::kStudPitch;
  float x = -11.5f, z = -9.f, rowDepth = 0;
  int n = 0;
  for (const content::BrickKind& kind : content::brickKinds()) {
    if (x + kind.width() > 11.5f) {
      x = -11.5f;
      z += rowDepth + 2 * kCell;
      rowDepth = 0;
    }
    Object& b = rt.instantiate(*content.parts[std::size_t(kind.kind)],
                               {x + kind.width() / 2, 0, z + kind.depth() / 2}, Quat(1, 0, 0, 0));
    b.setTag(tags::kUntagged);
    if (Body* body = b.get<Body>()) body->setKinematic(true);
    if (kind.colourPart != ColourPart::OwnTint) {
      auto& m = content.palette[std::size_t(colours[n % 9])];
      b.get<Renderer>()->setSharedMaterial(m);
      if (Object* insert = b.child(0))
        insert->get<Renderer>()->setSharedMaterial(content.palette[2]);
    }
    x += kind.width() + 2 * kCell;
    rowDepth = std::max(rowDepth, kind.depth());
    ++n;
  }
}

}  // namespace tess
