// Public operations of components by name, as a scene editor binds them to buttons and as
// the automation mode calls them (`call GameManager.CreateBricks 5`). Filled at start-up by
// explicit registration calls, one function per component unit:
//   ops.add<GameManager>("CreateBricks", &GameManager::CreateBricks);
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>

#include "engine/component.h"

namespace tess {

class Operations {
 public:
  // fn gets the component and the argument text ("" when none); returns false when the
  // argument does not fit.
  using Fn = std::function<bool(Component&, const std::string& arg)>;

  static Operations& global();
  void add(const std::string& type, const std::string& op, Fn fn);
  const Fn* find(const std::string& type, const std::string& op) const;

  template <class T>
  void add(const std::string& type, const std::string& op, void (T::*m)()) {
    add(type, op, [m](Component& c, const std::string&) {
      (static_cast<T&>(c).*m)();
      return true;
    });
  }
  template <class T>
  void add(const std::string& type, const std::string& op, void (T::*m)(int)) {
    add(type, op, [m](Component& c, const std::string& arg) {
      auto v = parseInt(arg);
      if (!v) return false;
      (static_cast<T&>(c).*m)(*v);
      return true;
    });
  }
  // The same, keyed by the component's own type name (T::kTypeName), written once.
  template <class T, class M>
  void add(const std::string& op, M m) {
    add(std::string(T::kTypeName), op, m);
  }
  static std::optional<int> parseInt(const std::string& s);

 private:
  std::map<std::string, std::map<std::string, Fn>> ops_;
};

}  // namespace tess
