/*
 * Decides in three steps: the scheme prefix, a scan of the whole string for blanks and control
 * bytes, then the host's first character.
 */
#include "platform/web_link.h"

#include <algorithm>
#include <cctype>

namespace tess {
namespace {

// `prefix` must be lower case, since only the characters of `s` are folded.
bool startsWithNoCase(std::string_view s, std::string_view prefix) {
  return s.size() >= prefix.size() &&
         std::equal(prefix.begin(), prefix.end(), s.begin(), [](char a, char b) {
           return a == std::tolower(static_cast<unsigned char>(b));
         });
}

}  // namespace

bool isWebLink(std::string_view url) {
  std::string_view rest;
  if (startsWithNoCase(url, "https://")) {
    rest = url.substr(8);
  } else if (startsWithNoCase(url, "http://")) {
    rest = url.substr(7);
  } else {
    return false;
  }
  for (char c : url) {
    auto u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u == 0x7f) return false;
  }
  std::string_view host = rest.substr(0, rest.find_first_of("/?#"));
  return !host.empty() && host.front() != ':' && host.front() != '@';
}

}  // namespace tess
