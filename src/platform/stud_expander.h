// Says what is drawn for the frame's items: studded meshes show their body plus one copy of
// the item per stud, without the studs that an item stands on (a brick on a brick, a brick
// on the plate), each stud with the level of detail of its distance from the eye. Items of
// other meshes are drawn as they are. Which studs are covered is kept while the items stay
// as they were (the usual frame: only the camera moves). No GL: testable on its own.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/render_view.h"
#include "platform/item_copy.h"

namespace tess {

class StudExpander {
 public:
  void configure(StudDrawing drawing);
  bool configured() const { return !drawing_.levels.empty(); }

  // Per mesh id, what its items are drawn with: a studded mesh's body.
  const MeshSubstitutes& bodies() const { return bodies_; }
  // Fills `studs` with the visible studs, each a copy of its brick (sharing its outline and
  // selection) with the stud mesh for its distance.
  void expand(const std::vector<DrawItem>& items, Vec3 eye, std::vector<ItemCopy>& studs);

  std::size_t visibleStuds() const { return studs_.size(); }
  // Counts expansions; per item of the last one, the count at which it last differed from
  // the item at its place before (mesh, placement or translucency), kNeverChanged for an
  // item that has not changed since it appeared there.
  static constexpr std::uint64_t kNeverChanged = 0;
  std::uint64_t expansions() const { return expansions_; }
  const std::vector<std::uint64_t>& changedAt() const { return changedAt_; }
  std::size_t coveredStuds() const { return covered_; }

 private:
  struct Stud {
    Vec3 position;  // of its base, in the world
    std::uint32_t owner;
  };
  const StudLayout* layoutOf(MeshId mesh) const;
  // Marks what changed since the last items; true when anything did.
  bool noteChanges(const std::vector<DrawItem>& items);
  void findVisibleStuds(const std::vector<DrawItem>& items);

  StudDrawing drawing_;
  std::vector<int> layoutIndex_;  // by mesh id; -1: not studded
  MeshSubstitutes bodies_;
  // The last items' meshes and placements, and their visible studs.
  struct Placed {
    MeshId mesh;
    bool translucent;
    Mat4 model;
  };
  std::vector<Placed> last_;
  std::uint64_t expansions_ = 0;
  std::vector<std::uint64_t> changedAt_;
  std::vector<Stud> studs_;
  std::size_t covered_ = 0;
};

}  // namespace tess
