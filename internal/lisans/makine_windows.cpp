// The machine GUID from the 64-bit registry view. The opened key is owned by
// a holder so that it is closed on every path, success or failure.
#include <windows.h>

#include "lisans/makine.hpp"

namespace lisans {

namespace {

constexpr char16_t kAnahtarYolu[] = u"SOFTWARE\\Microsoft\\Cryptography";
constexpr char16_t kDegerAdi[] = u"MachineGuid";

class AcikAnahtar {
 public:
  AcikAnahtar(const KayitIslemleri& islem, void* anahtar) : islem_(islem), anahtar_(anahtar) {}
  AcikAnahtar(const AcikAnahtar&) = delete;
  AcikAnahtar& operator=(const AcikAnahtar&) = delete;
  ~AcikAnahtar() { islem_.kapat(anahtar_); }

 private:
  const KayitIslemleri& islem_;
  void* anahtar_;
};

}  // namespace

KayitIslemleri gercekKayitIslemleri() {
  KayitIslemleri k;
  k.ac = [](void* kok, const char16_t* yol, uint32_t secenek, uint32_t erisim, void** anahtar) -> long {
    HKEY h = nullptr;
    const LSTATUS r = RegOpenKeyExW(static_cast<HKEY>(kok), reinterpret_cast<const wchar_t*>(yol), secenek,
                                    static_cast<REGSAM>(erisim), &h);
    *anahtar = h;
    return r;
  };
  k.sorgula = [](void* anahtar, const char16_t* ad, uint32_t* tur, uint8_t* tampon, uint32_t* boyut) -> long {
    DWORD t = 0;
    DWORD b = *boyut;
    const LSTATUS r =
        RegQueryValueExW(static_cast<HKEY>(anahtar), reinterpret_cast<const wchar_t*>(ad), nullptr, &t, tampon, &b);
    *tur = t;
    *boyut = b;
    return r;
  };
  k.kapat = [](void* anahtar) -> long { return RegCloseKey(static_cast<HKEY>(anahtar)); };
  return k;
}

temel::Sonuc<std::string> kayittanOku(const KayitIslemleri& islem) {
  void* anahtar = nullptr;
  const long acma = islem.ac(HKEY_LOCAL_MACHINE, kAnahtarYolu, 0, KEY_READ | KEY_WOW64_64KEY, &anahtar);
  if (acma != ERROR_SUCCESS) return std::unexpected(temel::SistemHatasi(acma));
  AcikAnahtar sahip(islem, anahtar);

  uint8_t tampon[kTamponBoyutu] = {};
  uint32_t tur = 0;
  uint32_t boyut = kTamponBoyutu;
  const long sorgu = islem.sorgula(anahtar, kDegerAdi, &tur, tampon, &boyut);
  if (sorgu != ERROR_SUCCESS) return std::unexpected(temel::SistemHatasi(sorgu));
  return guidCoz(tur, tampon, boyut);
}

temel::Sonuc<std::string> makineKimligi() { return kayittanOku(gercekKayitIslemleri()); }

}  // namespace lisans
