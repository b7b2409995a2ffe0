// Reading the machine identifier, with the platform operations behind seams
// so that the decoding and failure paths are tested without a real registry
// or real /etc files. Used by this package and by callers that bind data to
// the machine (the identity file's protection on Linux).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "temel/hata.hpp"

namespace lisans {

// The identifier of this installation, unchanged except for the decoding
// (Windows: the registry value MachineGuid; Linux: the machine-id file).
[[nodiscard]] temel::Sonuc<std::string> makineKimligi();

// Registry value decoding shared by the Windows reader and its tests: the
// type must be REG_SZ (1); the byte count gives count/2 UTF-16 units, cut at
// the first zero unit; an empty result is refused.
inline constexpr uint32_t kRegSz = 1;
inline constexpr uint32_t kTamponBoyutu = 256;
[[nodiscard]] temel::Sonuc<std::string> guidCoz(uint32_t tur, const uint8_t* tampon, uint32_t bayt);

// The three registry calls, in the types of the Win32 API but without its
// header: keys are opaque pointers, results are system error codes (0 = ok).
struct KayitIslemleri {
  // RegOpenKeyExW(kok, yol, secenek, erisim, &anahtar)
  std::function<long(void* kok, const char16_t* yol, uint32_t secenek, uint32_t erisim, void** anahtar)> ac;
  // RegQueryValueExW(anahtar, ad, nullptr, &tur, tampon, &boyut)
  std::function<long(void* anahtar, const char16_t* ad, uint32_t* tur, uint8_t* tampon, uint32_t* boyut)> sorgula;
  // RegCloseKey(anahtar)
  std::function<long(void* anahtar)> kapat;
};

// Windows only: the real calls, and the reader over any set of calls.
KayitIslemleri gercekKayitIslemleri();
[[nodiscard]] temel::Sonuc<std::string> kayittanOku(const KayitIslemleri& islem);

// Linux only: the first of the files that exists and is not blank, its
// content trimmed.
[[nodiscard]] temel::Sonuc<std::string> dosyalardanOku(const std::vector<std::string>& yollar);

}  // namespace lisans
