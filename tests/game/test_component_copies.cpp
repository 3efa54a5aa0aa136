// Copying a live object copies every editor value of every component it holds. For each
// component type: give every editor value something other than its default, copy the
// object with Runtime::instantiate and compare member by member.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

#include "engine/audio_source.h"
#include "engine/camera.h"
#include "engine/material.h"
#include "engine/physics.h"
#include "engine/runtime.h"
#include "engine/ui.h"
#include "game/bricks/borders_control.h"
#include "game/bricks/fence_hold.h"
#include "game/bricks/follow_target_height.h"
#include "game/bricks/move_left_panel.h"
#include "game/bricks/move_stack.h"
#include "game/bricks/stack_control.h"
#include "game/bricks/tap_shield.h"
#include "game/bricks/ui_presser.h"
#include "game/buildscene/camera_drag.h"
#include "game/buildscene/desktop_controls.h"
#include "game/buildscene/game_manager.h"
#include "game/buildscene/rotate_cam90.h"
#include "game/buildscene/undo_history.h"
#include "game/editor_fields.h"
#include "game/engagement/ad_service.h"
#include "game/engagement/ads_manager.h"
#include "game/engagement/notification.h"
#include "game/engagement/screenshot_script.h"
#include "game/engagement/share_and_rate.h"
#include "game/saves/scene_buttons.h"
#include "game/shell/click_sound.h"
#include "game/shell/graphics_quality.h"
#include "game/shell/keep_alive.h"
#include "game/shell/menu_script.h"
#include "game/shell/showcase.h"
#include "game/shell/start_game.h"

namespace tess {
namespace {

using testing::forEachField;
using testing::tieFields;

// The walker sees a member of each kind as one member (no brace elision into arrays).
struct Mixed {
  std::array<const Object*, 3> refs{};
  Handle one;
  std::shared_ptr<const AudioClip> clip;
  std::vector<BoxShape> boxes;
  Color color;
};
// With brace elision the three array elements would count singly, giving 7 instead of 5, and the
// field walk would then split the members wrongly.
static_assert(testing::kFieldCount<Mixed> == 5);

// True for a component that derives from a nested EditorFields aggregate; its fields are then
// walked without a list. Other components need an entry in looseMembers.
template <class T>
concept HoldsEditorFields = requires {
  typename T::EditorFields;
};

// Tells the standard templates apart for the branches of vary and same. Each specialisation
// inherits the all-false flags from Kind<void> and hides one of them with true.
template <class V>
struct Kind {
  static constexpr bool array = false, vector = false, shared = false, function = false;
};
template <class E, std::size_t N>
struct Kind<std::array<E, N>> : Kind<void> {
  static constexpr bool array = true;
};
template <class E>
struct Kind<std::vector<E>> : Kind<void> {
  static constexpr bool vector = true;
};
template <class E>
struct Kind<std::shared_ptr<E>> : Kind<void> {
  static constexpr bool shared = true;
};
template <class S>
struct Kind<std::function<S>> : Kind<void> {
  static constexpr bool function = true;
};
// Depends on a template parameter, so a static_assert on it fires when its branch is instantiated
// and not as soon as the template is parsed.
template <class>
inline constexpr bool kUnknown = false;

// Gives v a value other than the one it has; `marker` stands for any referenced object.
template <class V>
void vary(V& v, Object& marker) {
  // Must stand before the arithmetic branch: bool is arithmetic too, and true + 1 converts back to
  // true.
  if constexpr (std::is_same_v<V, bool>) {
    v = !v;
  } else if constexpr (std::is_enum_v<V>) {
    // The result may have no enumerator; it just has to differ from the old value and survive the
    // copy.
    v = V(std::underlying_type_t<V>(v) + 1);
  } else if constexpr (std::is_arithmetic_v<V>) {
    v = V(v + 1);
  } else if constexpr (std::is_same_v<V, std::string>) {
    v += "~";
  } else if constexpr (std::is_same_v<V, Handle> || std::is_same_v<V, const Object*>) {
    v = &marker;
  } else if constexpr (std::is_same_v<V, MaterialSlot>) {
    // Sharing first gives own() a material to copy, so the slot ends up owning a red material
    // named "Shared". Name, colour and ownership can then each reveal a lost copy.
    v.share(makeMaterial("Shared", {0.2f, 0.4f, 0.6f, 1}));
    v.own().color = {0.9f, 0.1f, 0.1f, 1};  // its own copy now
  } else if constexpr (Kind<V>::shared) {
    // The pointee is often const, as in shared_ptr<const AudioClip>, so it is built without const
    // to let vary change it.
    auto pointee = std::make_shared<std::remove_const_t<typename V::element_type>>();
    vary(*pointee, marker);  // so that a fresh default object does not pass for a copy
    v = pointee;
  } else if constexpr (Kind<V>::function) {
    // The generic lambda accepts whatever arguments the signature passes; being non-empty is what
    // same looks at.
    v = [](auto&&...) {};
  } else if constexpr (Kind<V>::array) {
    for (auto& e : v) vary(e, marker);
  } else if constexpr (Kind<V>::vector) {
    // Adds one element and varies it too, so a vector copied with the right length but default
    // elements is noticed.
    vary(v.emplace_back(), marker);
  } else if constexpr (requires { v = v + 1.f; }) {  // glm vectors
    v = v + 1.f;
  } else if constexpr (std::is_aggregate_v<V>) {
    // Descends into the members with this same function, so nested aggregates are changed down to
    // their single values.
    forEachField(v, [&](auto& m) { vary(m, marker); });
  } else {
    static_assert(kUnknown<V>, "vary: teach this test the editor value's type");
  }
}

template <class V>
bool same(const V& a, const V& b) {
  if constexpr (Kind<V>::function) {
    // std::function has no comparison between two callables, so this can tell a set one from an
    // empty one, but not which callable it holds.
    return bool(a) == bool(b);
  } else if constexpr (std::is_same_v<V, MaterialSlot>) {
    // Compares what the materials say rather than their addresses, since a copied slot that owns
    // its material may hold a separate one.
    const MaterialPtr &ma = a.shared(), &mb = b.shared();
    return a.owns() == b.owns() && bool(ma) == bool(mb) &&
           (!ma || (ma->name == mb->name && ma->color == mb->color));
  } else if constexpr (Kind<V>::shared) {
    // Shared, or an equal copy of its own (a renderer's own material).
    if (!a || !b) return a == b;
    // The same pointee settles it at once; otherwise the contents decide. The line above has
    // already dealt with null on either side.
    return a == b || same(*a, *b);
  } else if constexpr (Kind<V>::array || Kind<V>::vector) {
    // Goes element by element before the == probe below, because a vector's == is declared for
    // element types without one: the probe would accept it and the comparison would then not
    // compile.
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
      if (!same(a[i], b[i])) return false;
    return true;
  } else if constexpr (requires { a == b; }) {
    return a == b;
  } else {
    static_assert(std::is_aggregate_v<V>, "same: teach this test the editor value's type");
    // The fold stops comparing after the first difference, because all is tested before each
    // further call.
    bool all = true;
    auto ta = tieFields(a), tb = tieFields(b);
    [&]<std::size_t... I>(std::index_sequence<I...>) {
      ((all = all && same(std::get<I>(ta), std::get<I>(tb))), ...);
    }
    (std::make_index_sequence<std::tuple_size_v<decltype(ta)>>());
    return all;
  }
}

// Engine components that keep their editor values as loose members: those members, by
// hand, and the values behind accessors. Templates, so that they are only compiled for a
// component that has no aggregate yet.
template <class C>
auto looseMembers(C& c) {
  // std::tie yields references, so vary writes through the tuple into the component itself. The
  // order here sets the numbers in the failure messages.
  if constexpr (std::is_same_v<C, Body>) {
    auto always = std::tie(c.boxes, c.mass, c.freezeRotation, c.freezeHorizontal, c.pickable);
    // Lets this compile whether or not Body has the member; when it has, the value joins the list.
    if constexpr (requires { c.isStatic; })
      return std::tuple_cat(always, std::tie(c.isStatic));
    else
      return always;
  } else if constexpr (std::is_same_v<C, Renderer>)
    return std::tie(c.mesh, c.visible, c.backdrop);
  else if constexpr (std::is_same_v<C, AudioSource>)
    return std::tie(c.clip, c.playOnStart);
  else if constexpr (std::is_same_v<C, Camera>)
    return std::tie(c.fovY, c.nearPlane, c.farPlane);
  else if constexpr (std::is_same_v<C, Canvas>)
    return std::tie(c.sortOrder);
  else if constexpr (std::is_same_v<C, UIRect>)
    return std::tie(c.anchorMin, c.anchorMax, c.pivot, c.size, c.clipChildren);
  else if constexpr (std::is_same_v<C, Image>)
    return std::tie(c.color, c.raycastTarget, c.cornerRadius, c.icon, c.picture);
  else if constexpr (std::is_same_v<C, Text>)
    return std::tie(c.text, c.fontSize, c.color, c.align, c.raycastTarget);
  else if constexpr (std::is_same_v<C, Button>)
    return std::tie(c.interactable, c.onClick);
  else
    static_assert(kUnknown<C>, "list this component's editor values");
}

// Covers state that can be reached through setters alone here, which looseMembers cannot tie.
template <class C>
void varyAccessors(C& c) {
  if constexpr (std::is_same_v<C, Body>) {
    if constexpr (requires { c.setKinematic(true); }) c.setKinematic(!c.kinematic());
  } else if constexpr (std::is_same_v<C, Renderer>) {
    // The setter order matters: the colour is written last, so it lands on the renderer's own copy
    // and ownsMaterial becomes part of what the copy must carry.
    c.setSharedMaterial(makeMaterial("Shared", {0.2f, 0.4f, 0.6f, 1}));
    c.setColor({0.9f, 0.1f, 0.1f, 1});  // its own copy now
  }
}

// Returns values, not references. A component without accessors gives an empty tuple, which adds
// nothing when joined to its loose members.
template <class C>
auto accessors(const C& c) {
  if constexpr (std::is_same_v<C, Body> && requires { c.kinematic(); })
    return std::tuple(c.kinematic());
  else if constexpr (std::is_same_v<C, Renderer>)
    return std::tuple(c.materialName(), c.color(), c.ownsMaterial());
  else
    return std::tuple<>();
}

// The tuple mixes references to members with accessor results, so it follows later changes in
// part; the test turns it into plain values before it keeps it.
template <class C>
auto editorValues(C& c) {
  if constexpr (HoldsEditorFields<C>)
    return tieFields(static_cast<typename C::EditorFields&>(c));
  else
    return std::tuple_cat(looseMembers(c), accessors(c));
}

template <class C>
void varyEditorValues(C& c, Object& marker) {
  if constexpr (HoldsEditorFields<C>) {
    forEachField(static_cast<typename C::EditorFields&>(c), [&](auto& m) { vary(m, marker); });
  } else {
    // The tuple is a temporary, but its elements are references, so the changes reach the
    // component.
    std::apply([&](auto&... m) { (vary(m, marker), ...); }, looseMembers(c));
    varyAccessors(c);
  }
}

// Calls f(a_i, b_i, i) for the members of two tuples of the same types.
template <class Tuple, class F>
void zip(const Tuple& a, const Tuple& b, F&& f) {
  // The index starts at 0 and runs through loose members, then accessors. For Renderer mesh is 0,
  // visible 1, backdrop 2, materialName 3, color 4 and ownsMaterial 5.
  [&]<std::size_t... I>(std::index_sequence<I...>) { (f(std::get<I>(a), std::get<I>(b), I), ...); }
  (std::make_index_sequence<std::tuple_size_v<Tuple>>());
}

template <class C>
class ComponentCopy : public ::testing::Test {
 protected:
  Runtime rt;
};

using EveryComponent =
    ::testing::Types<Body, Renderer, AudioSource, Camera, Canvas, UIRect, Image, Text, Button,
                     GameManager, MoveStack, StackControl, BordersControl, UIPresser, MoveLeftPanel,
                     AdsManager, FollowTargetHeight, AdServiceEvents, AdInterstitial, AdRewarded,
                     ShareAndRate, ScreenShotScript, Notification, SceneButtonLoad,
                     SceneButtonDelete, SavedListScroll, DeleteQuestion, ClickSound, MenuScript,
                     BockRain, Best360Rotate, RotateCam360, FallingBrick, DontDestroy,
                     DontDestroyLoad, StartGame, LoadingBar, GraphicsQuality, FenceHold, TapShield,
                     RotateCam90, CameraDrag, UndoHistory, DesktopControls>;
// The list above is kept by hand: a component missing from it is not tested. One that is listed
// but has neither EditorFields nor loose members stops the build.
TYPED_TEST_SUITE(ComponentCopy, EveryComponent);

TYPED_TEST(ComponentCopy, CopyOfALiveObjectCarriesEveryEditorValue) {
  using C = TypeParam;
  Runtime& rt = this->rt;
  Object& marker = rt.create("Marker");
  // Built inactive, so the creation hooks see the finished values when it wakes.
  Object& source = rt.create("Source");
  source.setActive(false);
  C& original = source.template add<C>();
  // Stands outside any object and is never woken, so it shows the plain defaults.
  C untouched;

  // Copies of the values, taken before and after varying them, to compare by value.
  using Values =
      decltype(std::apply([](auto&&... m) { return std::tuple(m...); }, editorValues(original)));
  // Values holds decayed types, so each member is copied out; a tuple of references would change
  // along with the component.
  auto valuesOf = [](C& c) -> Values {
    return std::apply([](auto&&... m) { return Values(m...); }, editorValues(c));
  };
  const Values defaults = valuesOf(untouched);
  varyEditorValues(original, marker);
  source.setActive(true);
  // Read after waking, so whatever the creation hooks changed in the original counts as part of
  // what the copy must match.
  const Values given = valuesOf(original);
  // Guards the test itself: a value still at its default would look copied even if instantiate had
  // skipped it.
  zip(defaults, given, [&](const auto& d, const auto& g, std::size_t i) {
    EXPECT_FALSE(same(d, g)) << original.typeName() << ": editor value #" << i
                             << " (declaration order) kept its default; the test must change it";
  });

  Object& copy = rt.instantiate(source);
  C* copied = copy.template get<C>();
  // Must be an ASSERT, as the lines below dereference the pointer.
  ASSERT_NE(copied, nullptr) << original.typeName();
  EXPECT_NE(copied, &original);
  zip(given, valuesOf(*copied), [&](const auto& g, const auto& c, std::size_t i) {
    EXPECT_TRUE(same(g, c)) << original.typeName() << ": editor value #" << i
                            << " (declaration order) was not copied";
  });
}

}  // namespace
}  // namespace tess
