// Composition of the console user from a session source; the platform parts
// live in oturum_windows.cpp and oturum_linux.cpp.
#include "izleme/oturum.hpp"

namespace izleme {

std::string aktifKullanici(const OturumKaynagi& kaynak) {
  auto oturum = kaynak.KonsolOturumu();
  if (!oturum) return {};
  std::string kullanici = kaynak.Bilgi(*oturum, OturumSinifi::KullaniciAdi);
  if (kullanici.empty()) return {};
  std::string alan = kaynak.Bilgi(*oturum, OturumSinifi::AlanAdi);
  if (alan.empty()) return kullanici;
  return alan + "\\" + kullanici;
}

std::string aktifKullanici() { return aktifKullanici(*SistemOturumKaynagi()); }

}  // namespace izleme
