// Splits one line of an automation script into words.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tess {

struct CommandLine {
  std::vector<std::string> words;
  std::string error;  // empty when the line split cleanly; then `words` is complete
};

// Words are separated by runs of white space. A word that starts with '"' is a JSON string
// literal, so it may hold spaces and escapes; it must be followed by white space, '#' or the
// end. '#' outside a quoted word starts a comment to the end of the line. On a bad quoted
// word `error` says where and `words` is empty.
CommandLine splitCommandLine(std::string_view line);

}  // namespace tess
