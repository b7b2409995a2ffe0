// Helpers every collector shares: event construction, the cancellable send
// and program-name normalisation.
#include "izleme/izleme.hpp"
#include "temel/metin.hpp"

namespace izleme {

olay::Olay yeniOlay(std::string_view sunucu, std::string_view tur, std::string_view kullanici) {
  return olay::Yeni(sunucu, tur, kullanici);
}

bool gonder(const temel::Baglam& baglam, Olaylar& ch, olay::Olay o) { return ch.Gonder(baglam, std::move(o)); }

std::string normAd(std::string_view ad) {
  std::string k = temel::KucukHarf(temel::Kirp(ad));
  size_t p = k.find_last_of("\\/");
  if (p != std::string::npos) k.erase(0, p + 1);
  return k;
}

}  // namespace izleme
