// The registry reader against a fake of the three calls: the exact arguments
// real Windows receives, the system's error codes passed through unchanged,
// and the key closed exactly once whenever it was opened.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "lisans/makine.hpp"

namespace lisans {
namespace {

struct SahteKayit {
  long acSonucu = ERROR_SUCCESS;
  long sorguSonucu = ERROR_SUCCESS;
  uint32_t tur = REG_SZ;
  std::u16string deger = u"8F2B8A3E-6C1D-4F7A-9B2E-1A2B3C4D5E6F";

  // recorded
  void* kok = nullptr;
  std::u16string yol, ad;
  uint32_t secenek = 99, erisim = 0, tamponBoyutu = 0;
  int kapatma = 0;
  void* kapatilan = nullptr;

  KayitIslemleri Islemler() {
    KayitIslemleri k;
    k.ac = [this](void* kk, const char16_t* y, uint32_t s, uint32_t e, void** a) -> long {
      kok = kk;
      yol = y;
      secenek = s;
      erisim = e;
      *a = reinterpret_cast<void*>(0x1234);
      return acSonucu;
    };
    k.sorgula = [this](void* a, const char16_t* n, uint32_t* t, uint8_t* tampon, uint32_t* boyut) -> long {
      EXPECT_EQ(a, reinterpret_cast<void*>(0x1234));
      ad = n;
      tamponBoyutu = *boyut;
      if (sorguSonucu != ERROR_SUCCESS) return sorguSonucu;
      const uint32_t bayt = static_cast<uint32_t>((deger.size() + 1) * 2);
      if (bayt > *boyut) {
        *boyut = bayt;
        return ERROR_MORE_DATA;
      }
      std::memcpy(tampon, deger.c_str(), bayt);
      *boyut = bayt;
      *t = tur;
      return ERROR_SUCCESS;
    };
    k.kapat = [this](void* a) -> long {
      ++kapatma;
      kapatilan = a;
      return ERROR_SUCCESS;
    };
    return k;
  }
};

TEST(KayittanOku, TamArgumanlarVeSonuc) {
  SahteKayit s;
  auto r = kayittanOku(s.Islemler());
  ASSERT_TRUE(r) << r.error().Mesaj();
  EXPECT_EQ(*r, "8F2B8A3E-6C1D-4F7A-9B2E-1A2B3C4D5E6F");
  EXPECT_EQ(s.kok, static_cast<void*>(HKEY_LOCAL_MACHINE));
  EXPECT_EQ(s.yol, u"SOFTWARE\\Microsoft\\Cryptography");
  EXPECT_EQ(s.secenek, 0u);
  EXPECT_EQ(s.erisim, 0x20119u);
  EXPECT_EQ(s.ad, u"MachineGuid");
  EXPECT_EQ(s.tamponBoyutu, 256u);
  EXPECT_EQ(s.kapatma, 1);
  EXPECT_EQ(s.kapatilan, reinterpret_cast<void*>(0x1234));
}

TEST(KayittanOku, HatalarVeAnahtarKapatma) {
  struct Durum {
    const char* ad;
    long ac, sorgu;
    uint32_t tur;
    std::u16string deger;
    long beklenenKod;
    const char* beklenenMesaj;  // null: only the code is checked
    int kapatma;
  };
  const Durum durumlar[] = {
      {"anahtar yok", ERROR_FILE_NOT_FOUND, 0, REG_SZ, u"x", ERROR_FILE_NOT_FOUND, nullptr, 0},
      {"erişim yok", ERROR_ACCESS_DENIED, 0, REG_SZ, u"x", ERROR_ACCESS_DENIED, nullptr, 0},
      {"değer yok", 0, ERROR_FILE_NOT_FOUND, REG_SZ, u"x", ERROR_FILE_NOT_FOUND, nullptr, 1},
      {"127 karakterden uzun", 0, 0, REG_SZ, std::u16string(128, u'a'), ERROR_MORE_DATA, nullptr, 1},
      {"REG_EXPAND_SZ", 0, 0, REG_EXPAND_SZ, u"guid", 0, "MachineGuid beklenmeyen türde", 1},
      {"boş", 0, 0, REG_SZ, u"", 0, "MachineGuid boş", 1},
  };
  for (const auto& d : durumlar) {
    SahteKayit s;
    s.acSonucu = d.ac;
    s.sorguSonucu = d.sorgu;
    s.tur = d.tur;
    s.deger = d.deger;
    auto r = kayittanOku(s.Islemler());
    ASSERT_FALSE(r) << d.ad;
    EXPECT_EQ(r.error().Kod(), d.beklenenKod) << d.ad;
    if (d.beklenenMesaj) {
      EXPECT_EQ(r.error().Mesaj(), d.beklenenMesaj) << d.ad;
    }
    EXPECT_EQ(s.kapatma, d.kapatma) << d.ad;
  }
}

TEST(KayittanOku, YuzYirmiYediKarakterSigar) {
  SahteKayit s;
  s.deger = std::u16string(127, u'b');
  auto r = kayittanOku(s.Islemler());
  ASSERT_TRUE(r) << r.error().Mesaj();
  EXPECT_EQ(r->size(), 127u);
}

}  // namespace
}  // namespace lisans
