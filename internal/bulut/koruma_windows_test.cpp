// Data protection: the exact arguments of both calls and the release of the
// system buffer (against a fake), then the real calls as Wine provides them.
#include "bulut/koruma_windows.hpp"

#include <gtest/gtest.h>

#include <cstring>

#include "bulut/koruma.hpp"

namespace bulut {
namespace {

constexpr std::string_view kEntropi = "Morvaleth Sentry vault seal mk 007";

struct SahteDpapi {
  BOOL sonuc = TRUE;
  DWORD hata = 0;
  std::string cikti = "KORUNMUS";

  // recorded
  std::string girdi, entropi;
  bool aciklamaNull = false, ayrilmisNull = false, istemNull = false, entropiVar = false;
  DWORD bayraklar = 0;
  int cagri = 0;
  std::vector<HLOCAL> serbestler;
  HLOCAL verilen = nullptr;

  template <class Aciklama>
  BOOL kaydet(DATA_BLOB* g, Aciklama aciklama, DATA_BLOB* e, PVOID ayrilmis, CRYPTPROTECT_PROMPTSTRUCT* istem,
              DWORD b, DATA_BLOB* c) {
    ++cagri;
    girdi.assign(reinterpret_cast<const char*>(g->pbData), g->cbData);
    aciklamaNull = aciklama == nullptr;
    entropiVar = e != nullptr;
    if (e) entropi.assign(reinterpret_cast<const char*>(e->pbData), e->cbData);
    ayrilmisNull = ayrilmis == nullptr;
    istemNull = istem == nullptr;
    bayraklar = b;
    if (!sonuc) {
      SetLastError(hata);
      return FALSE;
    }
    verilen = LocalAlloc(LMEM_FIXED, cikti.size());
    std::memcpy(verilen, cikti.data(), cikti.size());
    c->pbData = static_cast<BYTE*>(verilen);
    c->cbData = static_cast<DWORD>(cikti.size());
    return TRUE;
  }

  DpapiIslemleri Islemler() {
    DpapiIslemleri d;
    d.koru = [this](DATA_BLOB* g, LPCWSTR a, DATA_BLOB* e, PVOID r, CRYPTPROTECT_PROMPTSTRUCT* p, DWORD b,
                    DATA_BLOB* c) { return kaydet(g, a, e, r, p, b, c); };
    d.coz = [this](DATA_BLOB* g, LPWSTR* a, DATA_BLOB* e, PVOID r, CRYPTPROTECT_PROMPTSTRUCT* p, DWORD b,
                   DATA_BLOB* c) { return kaydet(g, a, e, r, p, b, c); };
    d.serbest = [this](HLOCAL h) {
      serbestler.push_back(h);
      return LocalFree(h);
    };
    return d;
  }
};

TEST(Dpapi, KoruTamArgumanlarVeTamponBirKezSerbest) {
  SahteDpapi s;
  auto r = dpapiKoru("{\"a\":1}", kEntropi, s.Islemler());
  ASSERT_TRUE(r) << r.error().Mesaj();
  EXPECT_EQ(*r, "KORUNMUS");
  EXPECT_EQ(s.girdi, "{\"a\":1}");
  EXPECT_TRUE(s.aciklamaNull);
  ASSERT_TRUE(s.entropiVar);
  EXPECT_EQ(s.entropi, kEntropi);
  EXPECT_EQ(s.entropi.size(), 34u);
  EXPECT_TRUE(s.ayrilmisNull);
  EXPECT_TRUE(s.istemNull);
  EXPECT_EQ(s.bayraklar, 5u);
  ASSERT_EQ(s.serbestler.size(), 1u);
  EXPECT_EQ(s.serbestler[0], s.verilen);
}

TEST(Dpapi, CozTamArgumanlar) {
  SahteDpapi s;
  s.cikti = "{\"a\":1}";
  auto r = dpapiCoz("KORUNMUS", kEntropi, s.Islemler());
  ASSERT_TRUE(r) << r.error().Mesaj();
  EXPECT_EQ(*r, "{\"a\":1}");
  EXPECT_EQ(s.girdi, "KORUNMUS");
  EXPECT_TRUE(s.aciklamaNull);
  EXPECT_EQ(s.entropi, kEntropi);
  EXPECT_TRUE(s.ayrilmisNull && s.istemNull);
  EXPECT_EQ(s.bayraklar, 1u);
  EXPECT_EQ(s.serbestler.size(), 1u);
}

TEST(Dpapi, BasarisizCagriSistemHatasiVerirSerbestBirakmaz) {
  for (bool koru : {true, false}) {
    SahteDpapi s;
    s.sonuc = FALSE;
    s.hata = ERROR_INVALID_DATA;
    auto r = koru ? dpapiKoru("x", kEntropi, s.Islemler()) : dpapiCoz("x", kEntropi, s.Islemler());
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().Kod(), ERROR_INVALID_DATA);
    EXPECT_TRUE(s.serbestler.empty());
  }
}

TEST(Dpapi, BosDosyaSistemeGitmez) {
  SahteDpapi s;
  const DpapiIslemleri d = s.Islemler();
  Koruma k;
  k.koru = [&](std::string_view v, std::string_view e) { return dpapiKoru(v, e, d); };
  k.coz = [&](std::string_view v, std::string_view e) { return dpapiCoz(v, e, d); };
  auto r = kimlikCoz("", ayar::Varsayilan(), k);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().Mesaj(), "boş kimlik dosyası");
  EXPECT_EQ(s.cagri, 0);
}

TEST(Dpapi, GercekKorumaGidisDonusVeRet) {
  const Koruma k = platformKorumasi();
  const std::string veri = R"({"ajan_id":"a","anahtar":"k"})";
  auto m = k.koru(veri, kEntropi);
  ASSERT_TRUE(m) << m.error().Mesaj();
  EXPECT_EQ(m->find(veri), std::string::npos);
  auto a = k.coz(*m, kEntropi);
  ASSERT_TRUE(a) << a.error().Mesaj();
  EXPECT_EQ(*a, veri);

  auto baskaEntropi = k.coz(*m, "Morvaleth Sentry vault seal mk 008");
  ASSERT_FALSE(baskaEntropi);
  EXPECT_NE(baskaEntropi.error().Kod(), 0);
  // A damaged blob is refused by real Windows (the blob carries an HMAC);
  // Wine does not check every byte, so that case is not asserted here.
}

}  // namespace
}  // namespace bulut
