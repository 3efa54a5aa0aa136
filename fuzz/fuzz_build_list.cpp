// The build list: every listed name is a whole piece between "-" of at least the shortest
// name's length, and removing an entry (a name after a "-") leaves every other listed name
// in its order.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "game/saves/build_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tess::saves;
  const std::string list(reinterpret_cast<const char*>(data), size);
  const std::vector<std::string> names = listedBuilds(list);
  for (const std::string& n : names) {
    FUZZ_CHECK(!n.empty() && n.find('-') == std::string::npos);
    FUZZ_CHECK(list.find(n) != std::string::npos);
  }
  FUZZ_CHECK(withoutBuild(list, "") == list);
  // The text before the first "-" shows when long enough but is no entry: removal skips it.
  std::vector<std::string> entries;
  for (const std::string& n : names)
    if (list.find("-" + n) != std::string::npos && list.rfind(n, 0) != 0) entries.push_back(n);
  if (entries.empty()) return 0;
  const std::string gone = entries[entries.size() / 2];
  const std::string rest = withoutBuild(list, gone);
  std::vector<std::string> expected;
  for (const std::string& n : names)
    if (n != gone) expected.push_back(n);
  FUZZ_CHECK(listedBuilds(rest) == expected);
  FUZZ_CHECK(withoutBuild(rest, gone) == rest);
  return 0;
}
