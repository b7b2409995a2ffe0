// The top 60 bits of the labelled digest, five bits per symbol, most
// significant first; the label keeps this value unrelated to any other
// digest of the same fingerprint.
#include "protokol/sunucu_kimligi.hpp"

#include <cstdint>

#include "temel/metin.hpp"
#include "temel/sha256.hpp"

namespace protokol {

namespace {
constexpr std::string_view kEtiket = "kestrovane-sunucu-kimligi:";
}

std::string SunucuKimligi(std::string_view parmakIzi) {
  std::string girdi(kEtiket);
  girdi += temel::KucukHarf(temel::Kirp(parmakIzi));
  const auto ozet = temel::Sha256(girdi);
  uint64_t v = 0;
  for (int i = 0; i < 8; ++i) v = (v << 8) | ozet[i];

  std::string sonuc = "KV-";
  for (int j = 0; j < 12; ++j) {
    if (j == 4 || j == 8) sonuc += '-';
    sonuc += kKimlikAlfabesi[(v >> (59 - 5 * j)) & 31];
  }
  return sonuc;
}

}  // namespace protokol
