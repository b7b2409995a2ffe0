// Fingerprint derivation and the platform-free part of reading the registry
// value. The label and the 16-byte cut are part of the panel's view of this
// machine: changing either would make every computer look new.
#include "lisans/lisans.hpp"

#include "lisans/makine.hpp"
#include "temel/metin.hpp"
#include "temel/sha256.hpp"

namespace lisans {

namespace {
constexpr std::string_view kEtiket = "mervaloskinet-makine:";
}

std::string ParmakIziHesapla(std::string_view guid) {
  std::string girdi(kEtiket);
  girdi += temel::KucukHarf(temel::Kirp(guid));
  const auto ozet = temel::Sha256(girdi);
  return temel::Hex(ozet.data(), 16);
}

temel::Sonuc<std::string> ParmakIzi() {
  auto guid = makineKimligi();
  if (!guid) return std::unexpected(std::move(guid.error()));
  return ParmakIziHesapla(*guid);
}

temel::Sonuc<std::string> guidCoz(uint32_t tur, const uint8_t* tampon, uint32_t bayt) {
  if (tur != kRegSz) return temel::HataVer("MachineGuid beklenmeyen türde");
  // The system never reports more than the buffer; a fake might, so never
  // read past it.
  if (bayt > kTamponBoyutu) bayt = kTamponBoyutu;
  std::u16string birimler;
  for (uint32_t i = 0; i + 1 < bayt; i += 2) {
    // Registry data is little-endian UTF-16 on every Windows target.
    const char16_t c = static_cast<char16_t>(tampon[i] | (tampon[i + 1] << 8));
    if (c == 0) break;
    birimler.push_back(c);
  }
  if (birimler.empty()) return temel::HataVer("MachineGuid boş");
  return temel::Utf8(birimler);
}

}  // namespace lisans
