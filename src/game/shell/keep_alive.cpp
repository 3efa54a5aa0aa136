#include "game/shell/keep_alive.h"

#include "engine/runtime.h"
#include "engine/tags.h"

namespace tess {

ComponentRef<DontDestroyLoad> DontDestroyLoad::instance;

void DontDestroy::onCreate() { runtime().keepAlive(object()); }

DontDestroyLoad* DontDestroyLoad::survivor(const Runtime& rt) {
  DontDestroyLoad* i = instance.get();
  // An object already on its way out no longer counts; nor does one of another runtime.
  if (!i || &i->runtime() != &rt || i->object().destroyRequested()) return nullptr;
  return i;
}

void DontDestroyLoad::onCreate() {
  runtime().keepAlive(object());
  if (survivor(runtime())) {
    // Lookups by tag find a destroyed object until the end of the frame: untag the doomed
    // copy now so that nothing started in this frame takes it for the survivor.
    object().setTag(tags::kUntagged);
    object().destroy();
    return;
  }
  instance = this;
}

}  // namespace tess
