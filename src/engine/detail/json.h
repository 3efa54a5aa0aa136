// A small JSON writer for the automation mode's answers, and a reader for one JSON string
// literal (the quoted words of automation commands).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tess {

// Builds compact JSON text. Commas are placed automatically; inside an object call key()
// before each value or nested container. Non-finite numbers are written as null. The text is
// always valid UTF-8: each broken byte sequence in a string is written as \ufffd.
class JsonWriter {
 public:
  JsonWriter& beginObject();
  JsonWriter& endObject();
  JsonWriter& beginArray();
  JsonWriter& endArray();
  JsonWriter& key(std::string_view name);
  JsonWriter& value(std::string_view text);
  JsonWriter& value(const char* text) { return value(std::string_view(text)); }  // not bool
  JsonWriter& value(double number);  // shortest text that reads back as the same double
  JsonWriter& value(float number);   // shortest text that reads back as the same float
  JsonWriter& value(int number);
  JsonWriter& value(bool flag);
  JsonWriter& null();

  const std::string& str() const { return out_; }

 private:
  struct Level {
    bool isObject;
    bool empty = true;
  };
  void beginValue();
  void writeString(std::string_view text);
  template <typename Number>
  JsonWriter& number(Number number);

  std::string out_;
  std::vector<Level> levels_;
  bool afterKey_ = false;
};

// Decodes the JSON string literal at the start of `quoted` (it must begin with '"') to
// UTF-8. On success `*consumed`, if given, is the literal's length including both quotes.
// Returns nullopt for an unterminated literal, a bad escape, a lone surrogate or a raw
// control character.
std::optional<std::string> parseJsonString(std::string_view quoted, size_t* consumed = nullptr);

}  // namespace tess
