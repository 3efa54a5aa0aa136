// An object's components in attach order, each beside its exact type id. The first few (a
// brick has three) sit in the object itself, so that a lookup reads the object alone and a
// build of thousands of bricks makes no list on the heap; more move both arrays there. It only
// grows, and gives its components up in attach order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <typeinfo>

namespace tess {

class Component;

class ComponentList {
 public:
  using Ptr = std::unique_ptr<Component>;
  ComponentList() = default;
  ComponentList(const ComponentList&) = delete;
  ComponentList& operator=(const ComponentList&) = delete;
  ~ComponentList();

  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  const Ptr& operator[](std::size_t i) const { return items_[i]; }
  const Ptr& front() const { return items_[0]; }
  const Ptr* begin() const { return items_; }
  const Ptr* end() const { return items_ + size_; }
  const Ptr* data() const { return items_; }
  const std::type_info& type(std::size_t i) const {
    return *(capacity_ == kInPlace ? types_.inPlace[i] : types_.heap[i]);
  }

  void reserve(std::size_t n);
  void push_back(Ptr c, const std::type_info& type);

 private:
  static constexpr std::uint32_t kInPlace = 3;
  Ptr* items_ = inPlace_;
  std::uint32_t size_ = 0;
  std::uint32_t capacity_ = kInPlace;  // kInPlace: both arrays are the ones in place
  Ptr inPlace_[kInPlace];
  union {
    const std::type_info* inPlace[kInPlace] = {};
    const std::type_info** heap;
  } types_;
};

}  // namespace tess
