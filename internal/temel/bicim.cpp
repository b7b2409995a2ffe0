// Placeholder substitution for Bicim; see bicim.hpp.
#include "temel/bicim.hpp"

#include <charconv>
#include <cmath>

namespace temel::ic {

std::string metne(double v) {
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v > 0 ? "+Inf" : "-Inf";
  char b[64];
  auto r = std::to_chars(b, b + sizeof b, v);
  return std::string(b, r.ptr);
}

std::string yerlestir(std::string_view bicim, const std::string* degerler, size_t n) {
  std::string s;
  s.reserve(bicim.size() + 32);
  size_t k = 0;
  for (size_t i = 0; i < bicim.size(); ++i) {
    char c = bicim[i];
    if (c == '%' && i + 1 < bicim.size()) {
      char d = bicim[i + 1];
      if (d == '%') {
        s += '%';
        ++i;
        continue;
      }
      if ((d == 's' || d == 'd' || d == 'v' || d == 'w') && k < n) {
        s += degerler[k++];
        ++i;
        continue;
      }
    }
    s += c;
  }
  return s;
}

}  // namespace temel::ic
