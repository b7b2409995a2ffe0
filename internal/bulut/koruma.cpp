// The platform-free rules around protection: which entropy applies, and that
// an empty file never reaches the system.
#include "bulut/koruma.hpp"

namespace bulut {

std::string kimlikEntropisi(const ayar::Ayar& A) {
  return A.KimlikEntropisi();
}

temel::Sonuc<std::string> kimlikKoru(std::string_view veri, const ayar::Ayar& A, const Koruma& k) {
  return k.koru(veri, kimlikEntropisi(A));
}

temel::Sonuc<std::string> kimlikCoz(std::string_view veri, const ayar::Ayar& A, const Koruma& k) {
  if (veri.empty()) return temel::HataVer("boş kimlik dosyası");
  return k.coz(veri, kimlikEntropisi(A));
}

}  // namespace bulut
