// The automation command parser: any line splits into words or one error; the words written
// back as JSON strings are valid UTF-8 and split into the same words (broken bytes become
// U+FFFD, nothing else changes).
#include <cstdint>
#include <string>

#include "engine/detail/command_line.h"
#include "engine/detail/json.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tess;
  const std::string_view line(reinterpret_cast<const char*>(data), size);
  CommandLine cl = splitCommandLine(line);
  if (!cl.error.empty()) {
    FUZZ_CHECK(cl.words.empty());
    return 0;
  }
  std::string written;
  for (const std::string& word : cl.words) {
    JsonWriter w;
    w.value(word);
    FUZZ_CHECK(fuzz::isUtf8(w.str()) && fuzz::JsonSyntax::valid(w.str()));
    written += w.str() + " ";
  }
  CommandLine again = splitCommandLine(written);
  FUZZ_CHECK(again.error.empty());
  FUZZ_CHECK(again.words.size() == cl.words.size());
  for (size_t i = 0; i < cl.words.size(); ++i) {
    if (fuzz::isUtf8(cl.words[i])) FUZZ_CHECK(again.words[i] == cl.words[i]);
    FUZZ_CHECK(fuzz::isUtf8(again.words[i]));
  }
  return 0;
}
