#include "engine/detail/json.h"

#include <cassert>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <type_traits>

namespace tess {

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

void JsonWriter::writeString(std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  out_ += '"';
  for (char c : text) {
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
        if (static_cast<unsigned char>(c) < 0x20) {
          out_ += "\\u00";
          out_ += kHex[(c >> 4) & 0xF];
          out_ += kHex[c & 0xF];
        } else {
          out_ += c;  // UTF-8 bytes pass through unchanged
        }
    }
  }
  out_ += '"';
}

namespace {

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
