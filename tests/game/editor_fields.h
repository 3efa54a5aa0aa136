// Walks the members of an aggregate of editor values one by one, without naming them, so a
// test can give every member a non-default value and compare every member of a copy: a
// member added later is covered without touching the test.
#pragma once

#include <cstddef>
#include <tuple>
#include <type_traits>
#include <utility>

namespace tess::testing {

namespace detail {
// Converts to any member type, so `T{AnyField{}, ...}` compiles up to T's member count.
struct AnyField {
  // Declared but never defined: it is used only inside a requires expression, which is checked and
  // never run.
  template <class U>
  operator U() const;  // NOLINT: implicit on purpose
};

// Counts by trying one more initialiser at a time until the braces no longer compile. For a struct
// of a float and an int, one and two AnyFields compile and three do not, so the recursion stops
// with two in A and returns 2. T must be an aggregate, and a C array member would count once per
// element rather than once.
template <class T, class... A>
constexpr std::size_t fieldCount() {
  if constexpr (requires { T{A{}..., AnyField{}}; })
    return fieldCount<T, A..., AnyField>();
  else
    return sizeof...(A);
}
}  // namespace detail

// Dropping const lets a const and a plain T share one count.
template <class T>
inline constexpr std::size_t kFieldCount = detail::fieldCount<std::remove_const_t<T>>();

// The members of the aggregate t as a tuple of references, in declaration order.
template <class T>
auto tieFields(T& self) {
  constexpr std::size_t n = kFieldCount<T>;
  // The ladder's last rung is 64. A larger aggregate would match no branch, so this limit must
  // move together with the last TESS_TIE line.
  static_assert(n <= 64, "tieFields: extend the ladder below");
  // Zero needs its own branch because a structured binding must name at least one member. It also
  // opens the if chain that each rung continues with else, so nothing may stand between this block
  // and the first rung.
  if constexpr (n == 0) {
    return std::tuple<>();
  }
// One rung: for n == 2 it becomes auto& [a0, a1] = self; return std::tie(a0, a1). The auto&
// matters, since a plain auto would bind to a local copy and the returned references would dangle.
// The condition depends on T, so rungs that do not match are discarded uninstantiated, and their
// wrong number of names does no harm.
#define TESS_TIE(N, ...)          \
  else if constexpr (n == N) {    \
    auto& [__VA_ARGS__] = self;   \
    return std::tie(__VA_ARGS__); \
  }
// Names in tens, a different letter for each group so that they can stand in one binding: rung 23
// is TESS_G0, TESS_G1, c0, c1, c2, which is 10 + 10 + 3.
#define TESS_G0 a0, a1, a2, a3, a4, a5, a6, a7, a8, a9
#define TESS_G1 b0, b1, b2, b3, b4, b5, b6, b7, b8, b9
#define TESS_G2 c0, c1, c2, c3, c4, c5, c6, c7, c8, c9
#define TESS_G3 d0, d1, d2, d3, d4, d5, d6, d7, d8, d9
#define TESS_G4 e0, e1, e2, e3, e4, e5, e6, e7, e8, e9
#define TESS_G5 f0, f1, f2, f3, f4, f5, f6, f7, f8, f9
  // The number on a rung must equal the count of names after it; a mismatch shows up only as a
  // compile error once an aggregate of that size is used.
  TESS_TIE(1, a0)
  TESS_TIE(2, a0, a1)
  TESS_TIE(3, a0, a1, a2)
  TESS_TIE(4, a0, a1, a2, a3)
  TESS_TIE(5, a0, a1, a2, a3, a4)
  TESS_TIE(6, a0, a1, a2, a3, a4, a5)
  TESS_TIE(7, a0, a1, a2, a3, a4, a5, a6)
  TESS_TIE(8, a0, a1, a2, a3, a4, a5, a6, a7)
  TESS_TIE(9, a0, a1, a2, a3, a4, a5, a6, a7, a8)
  TESS_TIE(10, TESS_G0)
  TESS_TIE(11, TESS_G0, b0)
  TESS_TIE(12, TESS_G0, b0, b1)
  TESS_TIE(13, TESS_G0, b0, b1, b2)
  TESS_TIE(14, TESS_G0, b0, b1, b2, b3)
  TESS_TIE(15, TESS_G0, b0, b1, b2, b3, b4)
  TESS_TIE(16, TESS_G0, b0, b1, b2, b3, b4, b5)
  TESS_TIE(17, TESS_G0, b0, b1, b2, b3, b4, b5, b6)
  TESS_TIE(18, TESS_G0, b0, b1, b2, b3, b4, b5, b6, b7)
  TESS_TIE(19, TESS_G0, b0, b1, b2, b3, b4, b5, b6, b7, b8)
  TESS_TIE(20, TESS_G0, TESS_G1)
  TESS_TIE(21, TESS_G0, TESS_G1, c0)
  TESS_TIE(22, TESS_G0, TESS_G1, c0, c1)
  TESS_TIE(23, TESS_G0, TESS_G1, c0, c1, c2)
  TESS_TIE(24, TESS_G0, TESS_G1, c0, c1, c2, c3)
  TESS_TIE(25, TESS_G0, TESS_G1, c0, c1, c2, c3, c4)
  TESS_TIE(26, TESS_G0, TESS_G1, c0, c1, c2, c3, c4, c5)
  TESS_TIE(27, TESS_G0, TESS_G1, c0, c1, c2, c3, c4, c5, c6)
  TESS_TIE(28, TESS_G0, TESS_G1, c0, c1, c2, c3, c4, c5, c6, c7)
  TESS_TIE(29, TESS_G0, TESS_G1, c0, c1, c2, c3, c4, c5, c6, c7, c8)
  TESS_TIE(30, TESS_G0, TESS_G1, TESS_G2)
  TESS_TIE(31, TESS_G0, TESS_G1, TESS_G2, d0)
  TESS_TIE(32, TESS_G0, TESS_G1, TESS_G2, d0, d1)
  TESS_TIE(33, TESS_G0, TESS_G1, TESS_G2, d0, d1, d2)
  TESS_TIE(34, TESS_G0, TESS_G1, TESS_G2, d0, d1, d2, d3)
  TESS_TIE(35, TESS_G0, TESS_G1, TESS_G2, d0, d1, d2, d3, d4)
  TESS_TIE(36, TESS_G0, TESS_G1, TESS_G2, d0, d1, d2, d3, d4, d5)
  TESS_TIE(37, TESS_G0, TESS_G1, TESS_G2, d0, d1, d2, d3, d4, d5, d6)
  TESS_TIE(38, TESS_G0, TESS_G1, TESS_G2, d0, d1, d2, d3, d4, d5, d6, d7)
  TESS_TIE(39, TESS_G0, TESS_G1, TESS_G2, d0, d1, d2, d3, d4, d5, d6, d7, d8)
  TESS_TIE(40, TESS_G0, TESS_G1, TESS_G2, TESS_G3)
  TESS_TIE(41, TESS_G0, TESS_G1, TESS_G2, TESS_G3, e0)
  TESS_TIE(42, TESS_G0, TESS_G1, TESS_G2, TESS_G3, e0, e1)
  TESS_TIE(43, TESS_G0, TESS_G1, TESS_G2, TESS_G3, e0, e1, e2)
  TESS_TIE(44, TESS_G0, TESS_G1, TESS_G2, TESS_G3, e0, e1, e2, e3)
  TESS_TIE(45, TESS_G0, TESS_G1, TESS_G2, TESS_G3, e0, e1, e2, e3, e4)
  TESS_TIE(46, TESS_G0, TESS_G1, TESS_G2, TESS_G3, e0, e1, e2, e3, e4, e5)
  TESS_TIE(47, TESS_G0, TESS_G1, TESS_G2, TESS_G3, e0, e1, e2, e3, e4, e5, e6)
  TESS_TIE(48, TESS_G0, TESS_G1, TESS_G2, TESS_G3, e0, e1, e2, e3, e4, e5, e6, e7)
  TESS_TIE(49, TESS_G0, TESS_G1, TESS_G2, TESS_G3, e0, e1, e2, e3, e4, e5, e6, e7, e8)
  TESS_TIE(50, TESS_G0, TESS_G1, TESS_G2, TESS_G3, TESS_G4)
  TESS_TIE(51, TESS_G0, TESS_G1, TESS_G2, TESS_G3, TESS_G4, f0)
  TESS_TIE(52, TESS_G0, TESS_G1, TESS_G2, TESS_G3, TESS_G4, f0, f1)
  TESS_TIE(53, TESS_G0, TESS_G1, TESS_G2, TESS_G3, TESS_G4, f0, f1, f2)
  TESS_TIE(54, TESS_G0, TESS_G1, TESS_G2, TESS_G3, TESS_G4, f0, f1, f2, f3)
  TESS_TIE(55, TESS_G0, TESS_G1, TESS_G2, TESS_G3, TESS_G4, f0, f1, f2, f3, f4)
  TESS_TIE(56, TESS_G0, TESS_G1, TESS_G2, TESS_G3, TESS_G4, f0, f1, f2, f3, f4, f5)
  TESS_TIE(57, TESS_G0, TESS_G1, TESS_G2, TESS_G3, TESS_G4, f0, f1, f2, f3, f4, f5, f6)
  TESS_TIE(58, TESS_G0, TESS_G1, TESS_G2, TESS_G3, TESS_G4, f0, f1, f2, f3, f4, f5, f6, f7)
  TESS_TIE(59, TESS_G0, TESS_G1, TESS_G2, TESS_G3, TESS_G4, f0, f1, f2, f3, f4, f5, f6, f7, f8)
  TESS_TIE(60, TESS_G0, TESS_G1, TESS_G2, TESS_G3, TESS_G4, TESS_G5)
  TESS_TIE(61, TESS_G0, TESS_G1, TESS_G2, TESS_G3, TESS_G4, TESS_G5, g0)
  TESS_TIE(62, TESS_G0, TESS_G1, TESS_G2, TESS_G3, TESS_G4, TESS_G5, g0, g1)
  TESS_TIE(63, TESS_G0, TESS_G1, TESS_G2, TESS_G3, TESS_G4, TESS_G5, g0, g1, g2)
  TESS_TIE(64, TESS_G0, TESS_G1, TESS_G2, TESS_G3, TESS_G4, TESS_G5, g0, g1, g2, g3)
#undef TESS_TIE
#undef TESS_G0
#undef TESS_G1
#undef TESS_G2
#undef TESS_G3
#undef TESS_G4
#undef TESS_G5
}

// Calls f(member) for each member of t.
template <class T, class F>
void forEachField(T& t, F&& f) {
  // The comma fold calls f in declaration order, and not at all for an empty aggregate. Members
  // arrive as references into t, so f can change them; f itself is not forwarded because it may be
  // called many times.
  std::apply([&](auto&... m) { (f(m), ...); }, tieFields(t));
}

// Calls f(memberOfA, memberOfB, index) for each pair of corresponding members.
template <class T, class F>
void forEachFieldPair(T& a, T& b, F&& f) {
  // Both arguments deduce the same T, so the tuples have equal length and matching types; it also
  // means a and b must agree in constness.
  auto ta = tieFields(a);
  auto tb = tieFields(b);
  // The lambda is called on the spot just to turn the index sequence into a pack I. With two
  // members it runs f on the first pair with 0, then on the second pair with 1.
  [&]<std::size_t... I>(std::index_sequence<I...>) {
    (f(std::get<I>(ta), std::get<I>(tb), I), ...);
  }
  (std::make_index_sequence<std::tuple_size_v<decltype(ta)>>());
}

}  // namespace tess::testing
