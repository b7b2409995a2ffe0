// Fingerprint derivation and registry value decoding, on every platform.
#include <gtest/gtest.h>

#include <cstring>
#include <regex>
#include <vector>

#include "lisans/lisans.hpp"
#include "lisans/makine.hpp"

namespace lisans {
namespace {

constexpr char kGuid[] = "8f2b8a3e-6c1d-4f7a-9b2e-1a2b3c4d5e6f";
// SHA-256("mervaloskinet-makine:" + kGuid), first 16 bytes.
constexpr char kParmakIzi[] = "27df7217cfd95a1aece02ee9872bb4e4";

TEST(ParmakIziHesapla, BilinenDeger) { EXPECT_EQ(ParmakIziHesapla(kGuid), kParmakIzi); }

TEST(ParmakIziHesapla, BosluklarVeBuyukHarfAyniSonucuVerir) {
  for (const char* g : {"8F2B8A3E-6C1D-4F7A-9B2E-1A2B3C4D5E6F", "  8f2b8a3e-6c1d-4f7a-9b2e-1a2b3c4d5e6f\n",
                        "\t8F2b8A3e-6c1d-4f7a-9b2e-1a2b3c4d5e6F \r\n"}) {
    EXPECT_EQ(ParmakIziHesapla(g), kParmakIzi) << g;
  }
  EXPECT_NE(ParmakIziHesapla("8f2b8a3e-6c1d-4f7a-9b2e-1a2b3c4d5e6e"), kParmakIzi);
}

TEST(ParmakIziHesapla, HerUzunluktaOtuzIkiKucukHex) {
  const std::regex bicim("^[0-9a-f]{32}$");
  for (const std::string& g : {std::string(), std::string("x"), std::string(kGuid), std::string(500, 'Q'),
                              std::string("çğışöü-ÇĞİŞÖÜ")}) {
    EXPECT_TRUE(std::regex_match(ParmakIziHesapla(g), bicim)) << g;
  }
}

std::vector<uint8_t> utf16le(std::u16string_view s, bool sifirla = true) {
  std::vector<uint8_t> b;
  for (char16_t c : s) {
    b.push_back(static_cast<uint8_t>(c & 0xff));
    b.push_back(static_cast<uint8_t>(c >> 8));
  }
  if (sifirla) b.insert(b.end(), {0, 0});
  return b;
}

TEST(GuidCoz, Durumlar) {
  struct Durum {
    const char* ad;
    uint32_t tur;
    std::vector<uint8_t> veri;
    const char* beklenen;  // text, or the error message
    bool hata;
  };
  auto sonraBosluk = utf16le(u"abc");
  sonraBosluk.insert(sonraBosluk.end(), {'x', 0, 'y', 0});
  const std::vector<Durum> durumlar = {
      {"REG_SZ", kRegSz, utf16le(u"8F2B-guid"), "8F2B-guid", false},
      {"sıfırsız REG_SZ", kRegSz, utf16le(u"abcd", false), "abcd", false},
      {"ilk sıfırda biter", kRegSz, sonraBosluk, "abc", false},
      {"tek bayt artığı yok sayılır", kRegSz, {'a', 0, 'b'}, "a", false},
      {"ASCII dışı", kRegSz, utf16le(u"Güç"), "Güç", false},
      {"REG_EXPAND_SZ", 2, utf16le(u"guid"), "MachineGuid beklenmeyen türde", true},
      {"REG_BINARY", 3, utf16le(u"guid"), "MachineGuid beklenmeyen türde", true},
      {"REG_MULTI_SZ", 7, utf16le(u"guid"), "MachineGuid beklenmeyen türde", true},
      {"yalnız sıfır", kRegSz, {0, 0}, "MachineGuid boş", true},
      {"sıfır bayt", kRegSz, {}, "MachineGuid boş", true},
  };
  for (const auto& d : durumlar) {
    auto r = guidCoz(d.tur, d.veri.data(), static_cast<uint32_t>(d.veri.size()));
    if (d.hata) {
      ASSERT_FALSE(r) << d.ad;
      EXPECT_EQ(r.error().Mesaj(), d.beklenen) << d.ad;
    } else {
      ASSERT_TRUE(r) << d.ad << ": " << r.error().Mesaj();
      EXPECT_EQ(*r, d.beklenen) << d.ad;
    }
  }
}

TEST(GuidCoz, TamponBoyutunuAsanSayimTamponaKirpilir) {
  std::vector<uint8_t> tam(kTamponBoyutu + 64, 0);
  for (size_t i = 0; i < tam.size(); i += 2) tam[i] = 'a';
  auto r = guidCoz(kRegSz, tam.data(), static_cast<uint32_t>(tam.size()));
  ASSERT_TRUE(r);
  EXPECT_EQ(r->size(), kTamponBoyutu / 2);
}

TEST(ParmakIzi, BuMakinedeOkunur) {
  auto guid = makineKimligi();
  ASSERT_TRUE(guid) << guid.error().Mesaj();
  auto p = ParmakIzi();
  ASSERT_TRUE(p) << p.error().Mesaj();
  EXPECT_EQ(*p, ParmakIziHesapla(*guid));
}

}  // namespace
}  // namespace lisans
