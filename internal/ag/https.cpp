// Portable half of the HTTPS client: pin normalisation, the address rule and
// the shared error texts, so both platforms fail with the same words.
#include "ag/https.hpp"

#include "ag/https_ic.hpp"
#include "temel/bicim.hpp"
#include "temel/metin.hpp"

namespace ag {

std::string PinNormalize(std::string_view pin) {
  std::string s;
  s.reserve(pin.size());
  for (char c : pin) {
    if (c == ':') continue;
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    s.push_back(c);
  }
  return s;
}

namespace ic {

temel::Durum httpsDenetle(std::string_view url) {
  constexpr std::string_view on = "https://";
  if (url.size() > on.size() && temel::HarfDuyarsizEsit(url.substr(0, on.size()), on)) return {};
  return temel::HataVer(temel::Bicim(
      "yalnızca https adreslerine istek gönderilir, anahtar açık metin olarak gönderilmez: %s", url));
}

temel::Hata iptalHatasi(const temel::Baglam& b) {
  return temel::Hata::Sar("istek yarıda kesildi: %w", b.Sebep());
}

temel::Hata zamanAsimiHatasi() { return temel::Hata("istek zaman aşımına uğradı"); }

temel::Hata pinHatasi(std::string_view neden) {
  return temel::Hata::Sar("TLS el sıkışması reddedildi: %w", temel::Hata(std::string(neden)));
}

temel::Hata baglantiHatasi(std::string_view ayrinti, long kod) {
  return temel::Hata(temel::Bicim("bağlantı kurulamadı: %s", ayrinti), kod);
}

temel::Hata istekHatasi(std::string_view ayrinti, long kod) {
  return temel::Hata(temel::Bicim("istek başarısız: %s", ayrinti), kod);
}

VekilAyari vekilAyari(std::string_view httpsProxy, std::string_view noProxy) {
  VekilAyari a;
  std::string_view v = temel::Kirp(httpsProxy);
  for (std::string_view on : {std::string_view("http://"), std::string_view("https://")}) {
    if (v.size() >= on.size() && temel::HarfDuyarsizEsit(v.substr(0, on.size()), on)) {
      v.remove_prefix(on.size());
      break;
    }
  }
  while (!v.empty() && v.back() == '/') v.remove_suffix(1);
  a.vekil = std::string(v);
  if (a.vekil.empty()) return a;
  for (const std::string& parca : temel::Bol(noProxy, ',')) {
    std::string_view p = temel::Kirp(parca);
    if (p.empty()) continue;
    if (!a.atla.empty()) a.atla += ';';
    if (p.front() == '.') a.atla += '*';
    a.atla += p;
  }
  return a;
}

}  // namespace ic
}  // namespace ag
