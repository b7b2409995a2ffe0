// SHA-256 through BCrypt. The algorithm provider is opened once per process
// and shared; each digest uses its own hash object, so calls may run in
// parallel.
#include <windows.h>
#include <bcrypt.h>

#include "kayit/sha256.hpp"
#include "temel/metin.hpp"

namespace kayit {

namespace {

class Saglayici {
 public:
  Saglayici() {
    if (BCryptOpenAlgorithmProvider(&h_, BCRYPT_SHA256_ALGORITHM, nullptr, 0) < 0) h_ = nullptr;
  }
  ~Saglayici() {
    if (h_) BCryptCloseAlgorithmProvider(h_, 0);
  }
  Saglayici(const Saglayici&) = delete;
  Saglayici& operator=(const Saglayici&) = delete;
  BCRYPT_ALG_HANDLE al() const { return h_; }

 private:
  BCRYPT_ALG_HANDLE h_ = nullptr;
};

class Ozetleyici {
 public:
  explicit Ozetleyici(BCRYPT_ALG_HANDLE alg) { durum_ = BCryptCreateHash(alg, &h_, nullptr, 0, nullptr, 0, 0); }
  ~Ozetleyici() {
    if (durum_ >= 0 && h_) BCryptDestroyHash(h_);
  }
  Ozetleyici(const Ozetleyici&) = delete;
  Ozetleyici& operator=(const Ozetleyici&) = delete;
  NTSTATUS durum() const { return durum_; }
  BCRYPT_HASH_HANDLE al() const { return h_; }

 private:
  BCRYPT_HASH_HANDLE h_ = nullptr;
  NTSTATUS durum_ = -1;
};

}  // namespace

temel::Sonuc<std::string> sha256Hex(std::string_view veri) {
  static const Saglayici saglayici;
  if (!saglayici.al()) return temel::HataVer("SHA-256 hesaplanamadı: BCrypt sağlayıcısı açılamadı");
  Ozetleyici o(saglayici.al());
  if (o.durum() < 0) return temel::HataVer("SHA-256 hesaplanamadı", o.durum());
  // BCryptHashData takes a ULONG length; feed larger inputs in pieces.
  const unsigned char* p = reinterpret_cast<const unsigned char*>(veri.data());
  size_t kalan = veri.size();
  while (kalan > 0) {
    ULONG parca = kalan > 0x40000000 ? 0x40000000 : static_cast<ULONG>(kalan);
    NTSTATUS s = BCryptHashData(o.al(), const_cast<PUCHAR>(p), parca, 0);
    if (s < 0) return temel::HataVer("SHA-256 hesaplanamadı", s);
    p += parca;
    kalan -= parca;
  }
  unsigned char ozet[32];
  NTSTATUS s = BCryptFinishHash(o.al(), ozet, sizeof ozet, 0);
  if (s < 0) return temel::HataVer("SHA-256 hesaplanamadı", s);
  return temel::Hex(ozet, sizeof ozet);
}

}  // namespace kayit
