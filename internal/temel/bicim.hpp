// Printf-like formatting for log lines and error texts with the placeholders
// the agent's formats use: %s (text), %d (integer), %v (default form: an
// error's message, a flag as true/false, a duration compact as 1m0s) and %w
// (a wrapped error's message). Arguments are type-checked at compile time;
// a surplus placeholder is left as written, a surplus argument is ignored.
#pragma once

#include <chrono>
#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "temel/hata.hpp"
#include "temel/zaman.hpp"

namespace temel {

namespace ic {
inline std::string metne(const std::string& s) { return s; }
inline std::string metne(std::string_view s) { return std::string(s); }
inline std::string metne(const char* s) { return s ? std::string(s) : std::string(); }
inline std::string metne(bool b) { return b ? "true" : "false"; }
inline std::string metne(const Hata& h) { return h.Mesaj(); }
template <std::integral T>
  requires(!std::same_as<T, bool> && !std::same_as<T, char>)
std::string metne(T v) {
  return std::to_string(v);
}
inline std::string metne(char c) { return std::string(1, c); }
std::string metne(double v);
template <class R, class P>
std::string metne(std::chrono::duration<R, P> d) {
  return SureMetni(std::chrono::duration_cast<std::chrono::nanoseconds>(d));
}
std::string yerlestir(std::string_view bicim, const std::string* degerler, size_t n);
}  // namespace ic

template <class... A>
std::string Bicim(std::string_view bicim, const A&... a) {
  if constexpr (sizeof...(A) == 0) {
    return ic::yerlestir(bicim, nullptr, 0);
  } else {
    const std::string degerler[] = {ic::metne(a)...};
    return ic::yerlestir(bicim, degerler, sizeof...(A));
  }
}

}  // namespace temel
