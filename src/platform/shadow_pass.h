// The shadow maps of a frame, drawn only when needed: what stands still goes into one map,
// drawn again only when the set of still items changes (an item starts moving, settles,
// comes or goes) or the light turns; what moved in the last frames goes into a second map
// every frame. A player stepping one brick then costs one brick's shadow a frame, not the
// whole build's. Needs a current GL context for its whole life.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/item_copy.h"
#include "platform/mesh_drawer.h"
#include "platform/shadow_map.h"

namespace tess {

class ShadowPass {
 public:
  static constexpr std::uint64_t kSettleFrames = 30;  // still this long: drawn with the still

  struct Result {
    bool stillRedrawn = false;
    int drawCalls = 0;
    std::int64_t triangles = 0;
    std::size_t moving = 0;  // items in the moving map
  };

  // `changedAt` holds per item the frame count `now` had when it last changed (or
  // StudExpander::kNeverChanged: it stands where it appeared); `items` is
  // only read that far. Items are drawn with their meshes' substitutes. Fills the lighting's
  // shadow fields.
  Result update(const std::vector<DrawItem>& items, const MeshSubstitutes& substitutes,
                const MeshLibrary& meshes, const std::vector<MeshId>& notCasting,
                const std::vector<std::uint64_t>& changedAt, std::uint64_t now, Lighting& lighting);
  // The maps are stale (frames were drawn without them): draw both again next time.
  void invalidate() { stillValid_ = false; }

 private:
  std::unique_ptr<ShadowMap> still_, moving_;
  std::unique_ptr<MeshDrawer> stillDrawer_, movingDrawer_;
  std::vector<bool> wasMoving_;
  bool stillValid_ = false;
  Vec3 light_{0};
  Mat4 viewProj_{1};
};

}  // namespace tess
