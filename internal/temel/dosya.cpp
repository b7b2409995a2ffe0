// Portable path helpers; the file operations are in dosya_<platform>.cpp.
#include "temel/dosya.hpp"

namespace temel {

namespace ic {
extern const char kYolAyraci;
}

std::filesystem::path Yol(std::string_view utf8) {
  return std::filesystem::path(std::u8string(reinterpret_cast<const char8_t*>(utf8.data()), utf8.size()));
}

std::string YolMetni(const std::filesystem::path& p) {
  auto u = p.u8string();
  return std::string(reinterpret_cast<const char*>(u.data()), u.size());
}

std::string YolBirlestir(std::string_view klasor, std::string_view ad) {
  std::string s(klasor);
  if (!s.empty() && s.back() != '/' && s.back() != ic::kYolAyraci) s += ic::kYolAyraci;
  s += ad;
  return s;
}

bool VarMi(std::string_view yol) {
  std::error_code ec;
  return std::filesystem::exists(Yol(yol), ec);
}

}  // namespace temel
