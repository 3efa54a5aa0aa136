// Floating-point std::to_chars / std::from_chars for a C++ library that has only the integer
// ones (emscripten 3.1.6's libc++ 14). The browser build includes this in every file, so
// the engine and game read and write numbers as they do natively; a library that has them
// (__cpp_lib_to_chars) keeps its own.
#pragma once

#include <charconv>

#if !defined(__cpp_lib_to_chars) && defined(_LIBCPP_VERSION)

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace tess::compat {

template <typename F>
F readBack(const char* text, char** end) {
  if constexpr (sizeof(F) == sizeof(float))
    return std::strtof(text, end);
  else
    return F(std::strtod(text, end));
}

// The shortest %g text that reads back as the same value.
template <typename F>
std::to_chars_result shortest(char* first, char* last, F value) {
  char buffer[64];
  const int most = sizeof(F) == sizeof(float) ? 9 : 17;
  int n = 0;
  for (int digits = 1; digits <= most; ++digits) {
    n = std::snprintf(buffer, sizeof buffer, "%.*g", digits, double(value));
    if (readBack<F>(buffer, nullptr) == value) break;
  }
  if (n < 0 || n > last - first) return {last, std::errc::value_too_large};
  std::memcpy(first, buffer, std::size_t(n));
  return {first + n, std::errc()};
}

template <typename F>
std::to_chars_result general(char* first, char* last, F value, int precision) {
  char buffer[128];
  int n = std::snprintf(buffer, sizeof buffer, "%.*g", precision, double(value));
  if (n < 0 || n > last - first) return {last, std::errc::value_too_large};
  std::memcpy(first, buffer, std::size_t(n));
  return {first + n, std::errc()};
}

// from_chars' grammar: an optional '-', then digits with one '.', an exponent, or inf/nan;
// no spaces, '+' or hexadecimal. strtod reads the part that grammar allows.
template <typename F>
std::from_chars_result read(const char* first, const char* last, F& value) {
  std::string text;
  const char* p = first;
  if (p != last && *p == '-') text.push_back(*p++);
  if (p == last || *p == '+' || std::isspace(static_cast<unsigned char>(*p))) {
    return {first, std::errc::invalid_argument};
  }
  while (p != last && (std::isalnum(static_cast<unsigned char>(*p)) || *p == '.' ||
                       ((*p == '-' || *p == '+') && (p[-1] == 'e' || p[-1] == 'E')))) {
    if (*p == 'x' || *p == 'X' || *p == 'p' || *p == 'P') break;
    text.push_back(*p++);
  }
  char* end = nullptr;
  errno = 0;
  F parsed = readBack<F>(text.c_str(), &end);
  const std::ptrdiff_t used = end - text.c_str();
  if (used == 0 || (used == 1 && text[0] == '-')) return {first, std::errc::invalid_argument};
  if (errno == ERANGE && (std::isinf(parsed) || parsed == 0)) {
    return {first + used, std::errc::result_out_of_range};
  }
  value = parsed;
  return {first + used, std::errc()};
}

}  // namespace tess::compat

namespace std {
inline to_chars_result to_chars(char* first, char* last, float value) {
  return tess::compat::shortest(first, last, value);
}
inline to_chars_result to_chars(char* first, char* last, double value) {
  return tess::compat::shortest(first, last, value);
}
inline to_chars_result to_chars(char* first, char* last, float value, chars_format, int precision) {
  return tess::compat::general(first, last, value, precision);
}
inline to_chars_result to_chars(char* first, char* last, double value, chars_format,
                                int precision) {
  return tess::compat::general(first, last, value, precision);
}
inline from_chars_result from_chars(const char* first, const char* last, float& value,
                                    chars_format = chars_format::general) {
  return tess::compat::read(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, double& value,
                                    chars_format = chars_format::general) {
  return tess::compat::read(first, last, value);
}
}  // namespace std

#endif
