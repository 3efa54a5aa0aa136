// Keep-alive objects: DontDestroy keeps its object through scene loads, one more copy with
// every load of its scene; DontDestroyLoad keeps only the first of its kind, and every later
// arrival removes itself.
#pragma once

#include <string_view>

#include "engine/object.h"

namespace tess {

struct KeepAliveFields {};

class DontDestroy : public EditorComponent<DontDestroy, KeepAliveFields> {
 public:
  static constexpr std::string_view kTypeName = "DontDestroy";
  void onCreate() override;
};

class DontDestroyLoad : public EditorComponent<DontDestroyLoad, KeepAliveFields> {
 public:
  static constexpr std::string_view kTypeName = "DontDestroyLoad";
  void onCreate() override;
  // The surviving one of this runtime, or null.
  static DontDestroyLoad* survivor(const Runtime& rt);

 private:
  static ComponentRef<DontDestroyLoad> instance;
};

}  // namespace tess
