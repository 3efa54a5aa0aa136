// A small scene that exercises the runtime end to end: a ground box, falling boxes and a
// button that spawns one more.
#pragma once

namespace tess {
class Runtime;
void registerDemoScene(Runtime& rt);
}  // namespace tess
