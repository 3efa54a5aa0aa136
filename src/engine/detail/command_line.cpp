/*
 * Walks the line once from left to right, skipping white space and then taking a quoted or a bare
 * word, until the end or a '#' stops it; a bad quoted word throws away the words read so far.
 */
#include "engine/detail/command_line.h"

#include <utility>

#include "engine/detail/json.h"

namespace tess {
namespace {

bool isSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// `column` is a zero-based index, while the message counts from 1.
CommandLine failure(std::string message, size_t column) {
  return {.words = {}, .error = message + " at column " + std::to_string(column + 1)};
}

}  // namespace

CommandLine splitCommandLine(std::string_view line) {
  CommandLine result;
  size_t i = 0;
  while (true) {
    while (i < line.size() && isSpace(line[i])) ++i;
    if (i == line.size() || line[i] == '#') return result;
    if (line[i] == '"') {
      size_t consumed = 0;
      std::optional<std::string> word = parseJsonString(line.substr(i), &consumed);
      if (!word) return failure("unterminated or malformed quoted word", i);
      size_t end = i + consumed;
      if (end < line.size() && !isSpace(line[end]) && line[end] != '#') {
        return failure("text right after a quoted word", end);
      }
      result.words.push_back(std::move(*word));
      i = end;
    } else {
      // A quote inside a bare word is an ordinary character: a"b c" gives the words a"b and c".
      size_t end = i;
      while (end < line.size() && !isSpace(line[end]) && line[end] != '#') ++end;
      result.words.emplace_back(line.substr(i, end - i));
      i = end;
    }
  }
}

}  // namespace tess
