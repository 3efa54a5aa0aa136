#include "platform/stud_expander.h"

#include <algorithm>
#include <cmath>

namespace tess {
namespace {

constexpr float kBucket = 0.322f;        // half a stud cell
constexpr float kSideTolerance = 0.05f;  // a covering cell's centre is this close to the stud
constexpr float kHeightTolerance = 0.06f;
constexpr std::uint32_t kNone = 0xFFFFFFFFu;

std::int64_t cellOf(float v) { return std::int64_t(std::floor(v / kBucket)); }

std::uint64_t key(std::int64_t x, std::int64_t y, std::int64_t z) {
  auto part = [](std::int64_t v) { return std::uint64_t(v + (1 << 20)) & 0x1FFFFFu; };
  return (part(x) << 42) | (part(y) << 21) | part(z);
}

Vec3 place(const Mat4& m, const Vec3& p) { return Vec3(m * Vec4(p, 1)); }

// Bucket key -> the head of its chain of filings, in two flat arrays (open addressing): a big
// build's index is two allocations instead of a node per bucket.
class BucketIndex {
 public:
  explicit BucketIndex(std::size_t expected) {
    std::size_t capacity = 16;
    while (capacity < expected * 2) capacity *= 2;
    keys_.assign(capacity, kEmpty);
    heads_.assign(capacity, kNone);
  }

  // The head for `key`, kNone when the key is new; the caller writes the new head.
  std::uint32_t& head(std::uint64_t key) {
    if ((count_ + 1) * 2 > keys_.size()) grow();
    const std::size_t i = find(key);
    if (keys_[i] == kEmpty) {
      keys_[i] = key;
      ++count_;
    }
    return heads_[i];
  }
  std::uint32_t headOf(std::uint64_t key) const { return heads_[find(key)]; }

 private:
  static constexpr std::uint64_t kEmpty = ~std::uint64_t(0);  // keys use 63 bits

  std::size_t find(std::uint64_t key) const {
    const std::size_t mask = keys_.size() - 1;
    std::uint64_t h = key * 0x9E3779B97F4A7C15ull;  // spreads neighbouring cells
    for (std::size_t i = std::size_t(h >> 20) & mask;; i = (i + 1) & mask) {
      if (keys_[i] == key || keys_[i] == kEmpty) return i;
    }
  }
  void grow() {
    std::vector<std::uint64_t> keys = std::move(keys_);
    std::vector<std::uint32_t> heads = std::move(heads_);
    keys_.assign(keys.size() * 2, kEmpty);
    heads_.assign(keys.size() * 2, kNone);
    count_ = 0;
    for (std::size_t i = 0; i < keys.size(); ++i) {
      if (keys[i] != kEmpty) head(keys[i]) = heads[i];
    }
  }

  std::vector<std::uint64_t> keys_;
  std::vector<std::uint32_t> heads_;
  std::size_t count_ = 0;
};

}  // namespace

void StudExpander::configure(StudDrawing drawing) {
  drawing_ = std::move(drawing);
  layoutIndex_.clear();
  bodies_.clear();
  for (std::size_t i = 0; i < drawing_.layouts.size(); ++i) {
    MeshId m = drawing_.layouts[i].mesh;
    if (m >= layoutIndex_.size()) {
      layoutIndex_.resize(std::size_t(m) + 1, -1);
      bodies_.resize(std::size_t(m) + 1, kNoMesh);
    }
    layoutIndex_[m] = int(i);
    bodies_[m] = drawing_.layouts[i].body;
  }
  last_.clear();
  studs_.clear();
}

const StudLayout* StudExpander::layoutOf(MeshId mesh) const {
  if (mesh >= layoutIndex_.size() || layoutIndex_[mesh] < 0) return nullptr;
  return &drawing_.layouts[std::size_t(layoutIndex_[mesh])];
}

bool StudExpander::noteChanges(const std::vector<DrawItem>& items) {
  ++expansions_;
  bool changed = items.size() != last_.size();
  // A new place counts as changed (the set of items is new) but not as moving: a build that
  // opens stands still from its first frame.
  changedAt_.resize(items.size(), kNeverChanged);
  for (std::size_t i = 0; i < std::min(items.size(), last_.size()); ++i) {
    const Placed& p = last_[i];
    if (items[i].mesh != p.mesh || (items[i].color.a < 1.f) != p.translucent ||
        items[i].model != p.model) {
      changedAt_[i] = expansions_;
      changed = true;
    }
  }
  return changed;
}

void StudExpander::findVisibleStuds(const std::vector<DrawItem>& items) {
  // Every cell that something stands on, filed under each bucket that a stud within the
  // tolerance could fall into, so that a stud looks in its own bucket only. The bucket holds
  // its latest filing, each filing the one before it. Local: a big build's index is freed
  // before the frame's drawing needs the memory.
  struct Filing {
    std::uint32_t cell, next;
  };
  std::size_t cellCount = 0;
  for (const DrawItem& item : items) {
    if (const StudLayout* layout = layoutOf(item.mesh)) cellCount += layout->cells.size();
  }
  BucketIndex buckets(cellCount);
  std::vector<Vec3> cellPositions;
  std::vector<Filing> filings;
  cellPositions.reserve(cellCount);
  for (const DrawItem& item : items) {
    const StudLayout* layout = layoutOf(item.mesh);
    if (!layout) continue;
    for (const Vec3& c : layout->cells) {
      Vec3 p = place(item.model, c);
      const auto cell = std::uint32_t(cellPositions.size());
      cellPositions.push_back(p);
      std::int64_t lo[3], hi[3];
      for (int a = 0; a < 3; ++a) {
        float tolerance = a == 1 ? kHeightTolerance : kSideTolerance;
        lo[a] = cellOf(p[a] - tolerance);
        hi[a] = cellOf(p[a] + tolerance);
      }
      for (std::int64_t x = lo[0]; x <= hi[0]; ++x) {
        for (std::int64_t y = lo[1]; y <= hi[1]; ++y) {
          for (std::int64_t z = lo[2]; z <= hi[2]; ++z) {
            std::uint32_t& head = buckets.head(key(x, y, z));
            filings.push_back({cell, head});
            head = std::uint32_t(filings.size() - 1);
          }
        }
      }
    }
  }

  studs_.clear();
  covered_ = 0;
  for (std::uint32_t owner = 0; owner < items.size(); ++owner) {
    const DrawItem& item = items[owner];
    const StudLayout* layout = layoutOf(item.mesh);
    if (!layout) continue;
    for (const Vec3& s : layout->studs) {
      Vec3 p = place(item.model, s);
      bool covered = false;
      for (std::uint32_t f = buckets.headOf(key(cellOf(p.x), cellOf(p.y), cellOf(p.z)));
           f != kNone && !covered; f = filings[f].next) {
        const Vec3& c = cellPositions[filings[f].cell];
        covered = std::fabs(c.x - p.x) <= kSideTolerance &&
                  std::fabs(c.z - p.z) <= kSideTolerance &&
                  std::fabs(c.y - p.y) <= kHeightTolerance;
      }
      if (covered) {
        ++covered_;
        continue;
      }
      studs_.push_back({p, owner});
    }
  }
}

void StudExpander::expand(const std::vector<DrawItem>& items, Vec3 eye,
                          std::vector<ItemCopy>& studs) {
  studs.clear();
  if (noteChanges(items)) {
    last_.clear();
    last_.reserve(items.size());
    for (const DrawItem& item : items) last_.push_back({item.mesh, item.color.a < 1.f, item.model});
    if (configured()) findVisibleStuds(items);
  }
  if (!configured()) return;
  studs.reserve(studs_.size());
  for (const Stud& s : studs_) {
    float d = glm::distance(eye, s.position);
    MeshId mesh = drawing_.levels.front().mesh;
    for (const StudDrawing::Level& level : drawing_.levels) {
      if (d >= level.from) mesh = level.mesh;
    }
    studs.push_back({mesh, s.owner, s.position});
  }
}

}  // namespace tess
