/*
 * Writes builds as text and reads them back, and does the same for the list of build names and
 * their numbers. Writing goes from headerText to one appendRecord per brick, with each value
 * passing through formatNumber; parse reverses this by splitting at '>' and then '_', with
 * parseNumber reading the values. Splitting yields views into the caller's text, so that text must
 * outlive them; names are copied when they are kept. Writers throw on what cannot be stored, while
 * readers report bad input through nullopt or ParsedBuild's error.
 */
#include "game/saves/build_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "engine/number_reader.h"

namespace tess::saves {

namespace {

constexpr int kDigits = 7;
constexpr std::size_t kHeaderPieces = 8;
// The name, three position values, three angles and four colour values.
constexpr std::size_t kRecordPieces = 11;
constexpr std::size_t kShortestName = 4;  // list pieces of 3 characters or fewer are no names
// Some locales write the minus sign as U+2212.
constexpr std::string_view kUnicodeMinus = "\xE2\x88\x92";

// Splits at every `sep`, keeping empty pieces; calls fn(piece) and stops when it returns
// false.
template <class Fn>
void forEachPiece(std::string_view text, char sep, Fn&& fn) {
  // A text with n separators gives n + 1 pieces, so an empty text still gives one empty piece.
  for (;;) {
    const std::size_t at = text.find(sep);
    if (!fn(text.substr(0, at))) return;
    if (at == std::string_view::npos) return;
    text.remove_prefix(at + 1);
  }
}

// Stops after `atMost` pieces and drops the rest: "a_b_c" with 2 gives "a" and "b", not "b_c".
// Extra fields at the end of a header or record are therefore ignored.
std::vector<std::string_view> pieces(std::string_view text, char sep, std::size_t atMost) {
  std::vector<std::string_view> out;
  forEachPiece(text, sep, [&](std::string_view p) {
    out.push_back(p);
    return out.size() < atMost;
  });
  return out;
}

bool isSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Takes a sign ("+", "-" or U+2212) off the front; true when it was a minus.
bool takeSign(std::string_view& s) {
  // Takes one sign at most: "+-5" leaves "-5", which parseNumber then refuses for having no digits
  // where they are due.
  if (s.starts_with('+')) {
    s.remove_prefix(1);
  } else if (s.starts_with('-')) {
    s.remove_prefix(1);
    return true;
  } else if (s.starts_with(kUnicodeMinus)) {
    s.remove_prefix(kUnicodeMinus.size());
    return true;
  }
  return false;
}

std::size_t takeDigits(std::string_view& s, std::string& out) {
  std::size_t n = 0;
  while (n < s.size() && s[n] >= '0' && s[n] <= '9') ++n;
  out.append(s.substr(0, n));
  s.remove_prefix(n);
  return n;
}

std::string_view trim(std::string_view s) {
  while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
  return s;
}

// The caller must have checked that `p` holds four pieces from `first` on. `out` is set only when
// all four read.
bool readColor(const std::vector<std::string_view>& p, std::size_t first, Color& out) {
  std::optional<float> v[4];
  for (std::size_t i = 0; i < 4; ++i) {
    v[i] = parseNumber(p[first + i]);
    if (!v[i]) return false;
  }
  out = {*v[0], *v[1], *v[2], *v[3]};
  return true;
}

// Unlike readColor, this writes each part as it is read, so `out` may be half filled on failure;
// parse then drops the whole record.
bool readVec(const std::vector<std::string_view>& p, std::size_t first, Vec3& out) {
  for (std::size_t i = 0; i < 3; ++i) {
    auto v = parseNumber(p[first + i]);
    if (!v) return false;
    out[int(i)] = *v;
  }
  return true;
}

}  // namespace

// Seven digits do not bring back every float exactly: 16777216 is written as "1.677722E+07" and
// reads as 16777220.
std::string formatNumber(float value) {
  if (!std::isfinite(value)) throw std::invalid_argument("not a finite number");
  if (value == 0) return "0";  // also for -0
  // Room enough for a sign, seven digits, a point, leading zeros and an exponent, so the result
  // code needs no check.
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, kDigits);
  std::string s(buf, r.ptr);
  if (auto e = s.find('e'); e != std::string::npos) s[e] = 'E';
  return s;
}

// Rewrites the text into the one form from_chars takes, whatever the locale: " -1,5E-3 " becomes
// "-1.5e-3". A leading plus is dropped because from_chars refuses it.
std::optional<float> parseNumber(std::string_view text) {
  std::string_view s = trim(text);
  // A normalised copy for from_chars: digits, "." and "e-" only.
  std::string plain;
  plain.reserve(s.size() + 1);
  if (takeSign(s)) plain.push_back('-');
  std::size_t digits = takeDigits(s, plain);
  if (s.starts_with('.') || s.starts_with(',')) {
    s.remove_prefix(1);
    plain.push_back('.');
    digits += takeDigits(s, plain);
  }
  // Digits on both sides of the separator count together, so ".5" and "5." pass while "-" and "."
  // do not.
  if (digits == 0) return std::nullopt;
  bool negativeExponent = false;
  if (s.starts_with('e') || s.starts_with('E')) {
    s.remove_prefix(1);
    plain.push_back('e');
    negativeExponent = takeSign(s);
    if (negativeExponent) plain.push_back('-');
    if (takeDigits(s, plain) == 0) return std::nullopt;
  }
  // Anything left over refuses the text. "1,234.5" ends here, since the comma was taken as the
  // decimal separator and ".5" remains.
  if (!s.empty()) return std::nullopt;

  float value = 0;
  const char* first = plain.data();
  const char* last = first + plain.size();
  auto r = std::from_chars(first, last, value);
  if (r.ec == std::errc() && r.ptr == last && std::isfinite(value)) return value;
  // from_chars gives this same code for too large and too small, so the value is read again as a
  // double to tell them apart: 1E-50 is below 1 and becomes zero, 1E+39 is refused. When a double
  // cannot hold it either, as with 1E-400, the exponent's sign decides.
  if (r.ec != std::errc::result_out_of_range) return std::nullopt;
  // Out of a float's range: too small reads as zero (as a float would round it), too large
  // is not a number a build can hold.
  double wide = 0;
  auto w = std::from_chars(first, last, wide);
  const bool tiny = w.ec == std::errc() ? std::fabs(wide) < 1 : negativeExponent;
  if (!tiny) return std::nullopt;
  const bool negative = plain.front() == '-';
  return negative ? -0.f : 0.f;
}

// The order, sky before ground and red to alpha, must match the offsets 0 and 4 that parse reads
// from.
std::string headerText(const Color& sky, const Color& ground) {
  std::string out;
  for (const Color* c : {&sky, &ground}) {
    for (float v : {c->r, c->g, c->b, c->a}) {
      if (!out.empty()) out.push_back('_');
      out += formatNumber(v);
    }
  }
  return out;
}

void appendRecord(std::string& out, const BrickRecord& brick) {
  appendRecord(out, brick.name, brick.position, brick.angles, brick.color);
}

void appendRecord(std::string& out, std::string_view name, const Vec3& p, const Vec3& a,
                  const Color& c) {
  if (name.find_first_of("_>") != std::string_view::npos)
    throw std::invalid_argument("a brick name with '_' or '>' cannot be stored: " +
                                std::string(name));
  // Built aside and appended last, so that a throw from formatNumber leaves `out` as it was.
  std::string record;
  record.reserve(1 + name.size());
  record.push_back('>');
  record += name;
  for (float v : {p.x, p.y, p.z, a.x, a.y, a.z, c.r, c.g, c.b, c.a}) {
    record.push_back('_');
    record += formatNumber(v);
  }
  out += record;
}

// Never throws for malformed text: it stops at the first fault and returns what was read before
// it. The sky is stored before the ground is tried, so a bad ground still leaves a sky.
ParsedBuild parse(std::string_view text) {
  ParsedBuild build;
  const std::string_view header = text.substr(0, text.find('>'));
  const auto head = pieces(header, '_', kHeaderPieces);
  if (head.size() < kHeaderPieces) {
    build.error = "the header holds fewer than eight values";
    return build;
  }
  Color sky, ground;
  if (!readColor(head, 0, sky)) {
    build.error = "the sky colour is not a number";
    return build;
  }
  build.sky = sky;
  if (!readColor(head, 4, ground)) {
    build.error = "the ground colour is not a number";
    return build;
  }
  build.ground = ground;

  // Equal sizes mean there is no '>', hence a build without bricks. A lone '>' at the end is an
  // empty record and counts as a fault.
  if (header.size() == text.size()) return build;
  std::size_t index = 0;
  forEachPiece(text.substr(header.size() + 1), '>', [&](std::string_view record) {
    // Counted from 1, for the error messages.
    ++index;
    const auto p = pieces(record, '_', kRecordPieces);
    BrickRecord brick;
    if (p.size() < kRecordPieces) {
      build.error = "brick record " + std::to_string(index) + " holds fewer than eleven pieces";
      return false;
    }
    // Piece 0 is the name, 1 to 3 the position, 4 to 6 the angles and 7 to 10 the colour.
    if (!readVec(p, 1, brick.position) || !readVec(p, 4, brick.angles) ||
        !readColor(p, 7, brick.color)) {
      build.error = "brick record " + std::to_string(index) + " holds a value that is not a number";
      return false;
    }
    brick.name = std::string(p[0]);
    // Reached only when every value of the record read, so the list holds no half-read brick.
    build.bricks.push_back(std::move(brick));
    return true;
  });
  return build;
}

std::string buildName(int number) { return std::string(kBuildNamePrefix) + std::to_string(number); }

std::optional<int> buildNumber(std::string_view name) {
  if (!name.starts_with(kBuildNamePrefix)) return std::nullopt;
  name.remove_prefix(kBuildNamePrefix.size());
  // Digits only, no leading zero: "Build 07" is not build 7.
  if (name.empty() || name.front() < '1' || name.front() > '9') return std::nullopt;
  return readInt(name, 1, std::numeric_limits<int>::max());
}

// The list starts with "-", so its first piece is empty and falls to the length test: "-Build
// 1-Build 2" gives two names.
std::vector<std::string> listedBuilds(std::string_view list) {
  std::vector<std::string> out;
  forEachPiece(list, '-', [&](std::string_view p) {
    if (p.size() >= kShortestName) out.emplace_back(p);
    return true;
  });
  return out;
}

// A negative counter counts as 0, so numbering starts at 1. With `stored` 2 and the list "-Build
// 5" the result is 6.
std::optional<int> nextBuildNumber(int stored, std::string_view list) {
  int highest = std::max(stored, 0);
  for (const std::string& name : listedBuilds(list))
    if (auto n = buildNumber(name)) highest = std::max(highest, *n);
  // Adding one to the largest int would overflow.
  if (highest == std::numeric_limits<int>::max()) return std::nullopt;
  return highest + 1;
}

// Removes each match together with the "-" before it: "-Build 1-Build 2-Build 1" without "Build 1"
// gives "-Build 2". Pieces too short to be listed are kept as they stand.
std::string withoutBuild(std::string_view list, std::string_view name) {
  // An empty name would otherwise match the empty pieces between doubled separators.
  if (name.empty()) return std::string(list);
  std::string out;
  bool first = true;
  forEachPiece(list, '-', [&](std::string_view p) {
    if (first) {
      out.append(p);  // the text before the first "-" is no entry
      first = false;
    } else if (p != name) {
      out.push_back('-');
      out.append(p);
    }
    return true;
  });
  return out;
}

}  // namespace tess::saves
