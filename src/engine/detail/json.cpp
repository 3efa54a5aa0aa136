/*
 * Builds compact JSON text in one string and decodes single JSON string literals. Every value
 * passes beginValue(), which reads the stack of open containers and afterKey_ to place commas;
 * key() places the comma between an object's members instead. Nesting mistakes are caught only by
 * asserts, so a build with NDEBUG does not check them. Reading is separate and keeps no state:
 * parseJsonString() walks the literal once, hands escapes to small helpers and gives back either
 * the whole decoded text or nothing.
 */
#include "engine/detail/json.h"

#include <cassert>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <type_traits>

namespace tess {

// beginValue() runs before the push, so the comma and the empty flag belong to the enclosing
// container: the second object in an array comes out as [{},{.
JsonWriter& JsonWriter::beginObject() {
  beginValue();
  out_ += '{';
  levels_.push_back({.isObject = true});
  return *this;
}

JsonWriter& JsonWriter::endObject() {
  assert(!levels_.empty() && levels_.back().isObject && !afterKey_ &&
         "endObject needs an open object whose last key has its value");
  levels_.pop_back();
  out_ += '}';
  return *this;
}

JsonWriter& JsonWriter::beginArray() {
  beginValue();
  out_ += '[';
  levels_.push_back({.isObject = false});
  return *this;
}

JsonWriter& JsonWriter::endArray() {
  assert(!levels_.empty() && !levels_.back().isObject && "endArray needs an open array");
  levels_.pop_back();
  out_ += ']';
  return *this;
}

// For {"a":1,"b":2} the first key finds the level empty and writes no comma, the second writes
// one. afterKey_ then tells beginValue() that the separator is already there.
JsonWriter& JsonWriter::key(std::string_view name) {
  assert(!levels_.empty() && levels_.back().isObject && !afterKey_ &&
         "key() belongs inside an object, once before each value");
  if (!levels_.back().empty) out_ += ',';
  levels_.back().empty = false;
  writeString(name);
  out_ += ':';
  afterKey_ = true;
  return *this;
}

JsonWriter& JsonWriter::value(std::string_view text) {
  beginValue();
  writeString(text);
  return *this;
}

// Each overload keeps its own type for the shortest text: 0.1f gives 0.1, where the same value
// widened to double would give 0.10000000149011612. The this-> is needed because the parameter
// hides the method.
JsonWriter& JsonWriter::value(double number) { return this->number(number); }
JsonWriter& JsonWriter::value(float number) { return this->number(number); }
JsonWriter& JsonWriter::value(int number) { return this->number(number); }

JsonWriter& JsonWriter::value(bool flag) {
  beginValue();
  out_ += flag ? "true" : "false";
  return *this;
}

JsonWriter& JsonWriter::null() {
  beginValue();
  out_ += "null";
  return *this;
}

void JsonWriter::beginValue() {
  if (afterKey_) {
    afterKey_ = false;
    return;
  }
  if (levels_.empty()) return;
  assert(!levels_.back().isObject && "a value inside an object needs key() first");
  if (!levels_.back().empty) out_ += ',';
  levels_.back().empty = false;
}

template <typename Number>
JsonWriter& JsonWriter::number(Number number) {
  if constexpr (std::is_floating_point_v<Number>) {
    // null() calls beginValue() itself, so this must return before the call below, or the
    // separator would be handled twice.
    if (!std::isfinite(number)) return null();  // JSON has no NaN or infinity
  }
  beginValue();
  // Plain to_chars gives the shortest text that reads back as the same value of its type.
  char buffer[32];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, number);
  assert(ec == std::errc() && "32 chars hold any float, double or int");
  out_.append(buffer, end);
  return *this;
}

namespace {

// The length of the well-formed UTF-8 sequence at the start of `text` (RFC 3629), or 0;
// `*matched` is how many of its bytes fit before it went wrong (its maximal subpart).
size_t utf8SequenceLength(std::string_view text, size_t* matched) {
  // The cast matters where char is signed: 0xC3 would otherwise compare as a negative number. The
  // text must not be empty, since byte(0) is read at once.
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(0);
  size_t length = 0;
  unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
  // 0xC0 and 0xC1 are left out because they could only start overlong forms of ASCII.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    // E0 A0 80 is U+0800, the first code point that needs three bytes; a lower second byte would
    // be an overlong form.
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;  // nothing above U+10FFFF
  }
  *matched = length ? 1 : 0;
  if (length == 0) return 0;
  // For E2 82 followed by x the loop accepts 82, fails at x and leaves *matched at 2, so
  // writeString() replaces both bytes with one U+FFFD and goes on at x.
  for (size_t i = 1; i < length; ++i) {
    if (i >= text.size()) return 0;
    const unsigned char lo = i == 1 ? low : 0x80, hi = i == 1 ? high : 0xBF;
    if (byte(i) < lo || byte(i) > hi) return 0;
    *matched = i + 1;
  }
  return length;
}

}  // namespace

void JsonWriter::writeString(std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  out_ += '"';
  for (size_t i = 0; i < text.size();) {
    const char c = text[i];
    const auto u = static_cast<unsigned char>(c);
    if (u >= 0x80) {
      // Answers must be valid UTF-8: a broken sequence becomes one U+FFFD.
      size_t matched = 0;
      const size_t length = utf8SequenceLength(text.substr(i), &matched);
      if (length) {
        out_.append(text.substr(i, length));
        i += length;
      } else {
        out_ += "\\ufffd";
        // A byte that cannot start a sequence matches 0, and stepping by 1 keeps the loop moving.
        i += matched ? matched : 1;
      }
      continue;
    }
    ++i;
    switch (c) {
      case '"':
        out_ += "\\\"";
        break;
      case '\\':
        out_ += "\\\\";
        break;
      case '\b':
        out_ += "\\b";
        break;
      case '\f':
        out_ += "\\f";
        break;
      case '\n':
        out_ += "\\n";
        break;
      case '\r':
        out_ += "\\r";
        break;
      case '\t':
        out_ += "\\t";
        break;
      default:
        if (u < 0x20) {
          out_ += "\\u00";
          out_ += kHex[(u >> 4) & 0xF];
          out_ += kHex[u & 0xF];
        } else {
          out_ += c;
        }
    }
  }
  out_ += '"';
}

namespace {

// Each byte after the first carries six bits: U+20AC becomes E2 82 AC. The caller sees to it that
// codePoint is no surrogate and at most 0x10FFFF.
void appendUtf8(std::string& out, uint32_t codePoint) {
  if (codePoint < 0x80) {
    out += static_cast<char>(codePoint);
  } else if (codePoint < 0x800) {
    out += static_cast<char>(0xC0 | (codePoint >> 6));
    out += static_cast<char>(0x80 | (codePoint & 0x3F));
  } else if (codePoint < 0x10000) {
    out += static_cast<char>(0xE0 | (codePoint >> 12));
    out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (codePoint & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (codePoint >> 18));
    out += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (codePoint & 0x3F));
  }
}

// Reads the four hex digits of a \u escape starting at `at`.
std::optional<uint32_t> readHex4(std::string_view text, size_t at) {
  if (at + 4 > text.size()) return std::nullopt;
  uint32_t value = 0;
  auto [end, ec] = std::from_chars(text.data() + at, text.data() + at + 4, value, 16);
  // from_chars stops at the first character that is no hex digit, so 12G4 parses as 0x12 and only
  // the end test rejects it.
  if (ec != std::errc() || end != text.data() + at + 4) return std::nullopt;
  return value;
}

bool isHighSurrogate(uint32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool isLowSurrogate(uint32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// Decodes the \u escape whose 'u' is at `at` (with its low half if it is a surrogate
// pair) and returns the index just past it.
std::optional<size_t> decodeUnicodeEscape(std::string_view text, size_t at, std::string& out) {
  std::optional<uint32_t> unit = readHex4(text, at + 1);
  if (!unit || isLowSurrogate(*unit)) return std::nullopt;
  size_t next = at + 5;
  uint32_t codePoint = *unit;
  if (isHighSurrogate(*unit)) {
    if (text.substr(next, 2) != "\\u") return std::nullopt;
    std::optional<uint32_t> low = readHex4(text, next + 2);
    if (!low || !isLowSurrogate(*low)) return std::nullopt;
    // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
    codePoint = 0x10000 + ((*unit - 0xD800) << 10) + (*low - 0xDC00);
    next += 6;
  }
  appendUtf8(out, codePoint);
  return next;
}

std::optional<char> simpleEscape(char c) {
  switch (c) {
    case '"':
      return '"';
    case '\\':
      return '\\';
    case '/':
      return '/';
    case 'b':
      return '\b';
    case 'f':
      return '\f';
    case 'n':
      return '\n';
    case 'r':
      return '\r';
    case 't':
      return '\t';
    default:
      return std::nullopt;
  }
}

}  // namespace

// An escaped quote is jumped over together with its backslash, so only a bare quote ends the loop:
// the literal "a\"b" gives a"b and sets *consumed to 6. On failure *consumed is left as it was.
std::optional<std::string> parseJsonString(std::string_view quoted, size_t* consumed) {
  if (quoted.empty() || quoted[0] != '"') return std::nullopt;
  std::string out;
  size_t i = 1;
  while (i < quoted.size()) {
    char c = quoted[i];
    if (c == '"') {
      if (consumed) *consumed = i + 1;
      return out;
    }
    if (static_cast<unsigned char>(c) < 0x20) return std::nullopt;
    if (c != '\\') {
      out += c;
      ++i;
      continue;
    }
    if (i + 1 >= quoted.size()) return std::nullopt;
    if (quoted[i + 1] == 'u') {
      std::optional<size_t> next = decodeUnicodeEscape(quoted, i + 1, out);
      if (!next) return std::nullopt;
      i = *next;
    } else {
      std::optional<char> decoded = simpleEscape(quoted[i + 1]);
      if (!decoded) return std::nullopt;
      out += *decoded;
      i += 2;
    }
  }
  return std::nullopt;  // no closing quote
}

}  // namespace tess
