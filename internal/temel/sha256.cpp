// Straightforward FIPS 180-4 compression; written for clarity first, with
// the message schedule kept in a 16-word ring to stay cache-friendly.
#include "temel/sha256.hpp"

#include <cstring>

#include "temel/metin.hpp"

namespace temel {

namespace {

constexpr uint32_t K[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2,
};

constexpr uint32_t dondur(uint32_t x, int n) { return (x >> n) | (x << (32 - n)); }

}  // namespace

Sha256Hesap::Sha256Hesap()
    : h_{0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a, 0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19} {}

void Sha256Hesap::blok(const uint8_t* p) {
  uint32_t w[16];
  for (int i = 0; i < 16; ++i) {
    w[i] = (uint32_t(p[4 * i]) << 24) | (uint32_t(p[4 * i + 1]) << 16) | (uint32_t(p[4 * i + 2]) << 8) |
           uint32_t(p[4 * i + 3]);
  }
  uint32_t a = h_[0], b = h_[1], c = h_[2], d = h_[3], e = h_[4], f = h_[5], g = h_[6], h = h_[7];
  for (int i = 0; i < 64; ++i) {
    uint32_t wi;
    if (i < 16) {
      wi = w[i];
    } else {
      const uint32_t w15 = w[(i - 15) & 15], w2 = w[(i - 2) & 15];
      const uint32_t s0 = dondur(w15, 7) ^ dondur(w15, 18) ^ (w15 >> 3);
      const uint32_t s1 = dondur(w2, 17) ^ dondur(w2, 19) ^ (w2 >> 10);
      wi = w[i & 15] = w[i & 15] + s0 + w[(i - 7) & 15] + s1;
    }
    const uint32_t S1 = dondur(e, 6) ^ dondur(e, 11) ^ dondur(e, 25);
    const uint32_t ch = (e & f) ^ (~e & g);
    const uint32_t t1 = h + S1 + ch + K[i] + wi;
    const uint32_t S0 = dondur(a, 2) ^ dondur(a, 13) ^ dondur(a, 22);
    const uint32_t maj = (a & b) ^ (a & c) ^ (b & c);
    const uint32_t t2 = S0 + maj;
    h = g;
    g = f;
    f = e;
    e = d + t1;
    d = c;
    c = b;
    b = a;
    a = t1 + t2;
  }
  h_[0] += a;
  h_[1] += b;
  h_[2] += c;
  h_[3] += d;
  h_[4] += e;
  h_[5] += f;
  h_[6] += g;
  h_[7] += h;
}

void Sha256Hesap::Ekle(const uint8_t* veri, size_t n) {
  toplam_ += n;
  if (dolu_ > 0) {
    const size_t al = std::min(n, 64 - dolu_);
    std::memcpy(tampon_.data() + dolu_, veri, al);
    dolu_ += al;
    veri += al;
    n -= al;
    if (dolu_ < 64) return;
    blok(tampon_.data());
    dolu_ = 0;
  }
  for (; n >= 64; veri += 64, n -= 64) blok(veri);
  if (n > 0) {
    std::memcpy(tampon_.data(), veri, n);
    dolu_ = n;
  }
}

void Sha256Hesap::Ekle(std::string_view veri) { Ekle(reinterpret_cast<const uint8_t*>(veri.data()), veri.size()); }

Sha256Ozet Sha256Hesap::Bitir() {
  const uint64_t bit = toplam_ * 8;
  uint8_t dolgu[72] = {0x80};
  const size_t dolguBoyu = (dolu_ < 56 ? 56 - dolu_ : 120 - dolu_);
  for (int i = 0; i < 8; ++i) dolgu[dolguBoyu + i] = static_cast<uint8_t>(bit >> (56 - 8 * i));
  Ekle(dolgu, dolguBoyu + 8);
  Sha256Ozet o;
  for (int i = 0; i < 8; ++i) {
    o[4 * i] = static_cast<uint8_t>(h_[i] >> 24);
    o[4 * i + 1] = static_cast<uint8_t>(h_[i] >> 16);
    o[4 * i + 2] = static_cast<uint8_t>(h_[i] >> 8);
    o[4 * i + 3] = static_cast<uint8_t>(h_[i]);
  }
  return o;
}

Sha256Ozet Sha256(std::string_view veri) {
  Sha256Hesap h;
  h.Ekle(veri);
  return h.Bitir();
}

std::string Sha256Hex(std::string_view veri) {
  const auto o = Sha256(veri);
  return Hex(o.data(), o.size());
}

}  // namespace temel
