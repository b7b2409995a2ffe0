// SHA-256 (FIPS 180-4) in plain C++: the same bytes on every platform, no
// system library, and it cannot fail, so derivations built on it (machine
// fingerprint, Client ID) stay total functions.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace temel {

using Sha256Ozet = std::array<uint8_t, 32>;

// Incremental form for data that arrives in pieces.
class Sha256Hesap {
 public:
  Sha256Hesap();
  void Ekle(std::string_view veri);
  void Ekle(const uint8_t* veri, size_t n);
  // Ends the computation; the object must not be used afterwards.
  Sha256Ozet Bitir();

 private:
  void blok(const uint8_t* p);
  std::array<uint32_t, 8> h_;
  std::array<uint8_t, 64> tampon_{};
  size_t dolu_ = 0;
  uint64_t toplam_ = 0;
};

Sha256Ozet Sha256(std::string_view veri);
// 64 lower-case hexadecimal digits.
std::string Sha256Hex(std::string_view veri);

}  // namespace temel
