// The journal's format, its opening, appending, reading and pruning rules,
// and its behaviour when a write or sync fails or the files hold garbage.
#include <gtest/gtest.h>

#include <random>
#include <thread>

#include "kayit/depo.hpp"
#include "kayit/kayit.hpp"
#include "kayit/satir.hpp"
#include "kayit/test_yardim.hpp"

namespace kayit::test {
namespace {

constexpr int64_t kGunSonu = 1740873599;  // 2025-03-01T23:59:59Z
const std::string kSifir(SifirOzet);

std::unique_ptr<Depo> ac(const std::string& klasor, temel::Zaman z = zamanAt(kGunSonu, 500'000'000)) {
  auto d = Depo::Ac(klasor);
  EXPECT_TRUE(d.has_value()) << (d ? "" : d.error().Mesaj());
  if (!d) return nullptr;
  (*d)->SaatKur([z] { return z; });
  return std::move(*d);
}

std::vector<std::string> hepsininSatirlari(const std::string& klasor) {
  std::vector<std::string> v;
  auto ds = Depo::dosyalar(klasor);
  for (const auto& y : *ds)
    for (auto& s : satirlari(oku(y))) v.push_back(std::move(s));
  return v;
}

// ---- format ----

TEST(KayitBicimi, IlkKayitBaytBayt) {
  GeciciKlasor k;
  auto d = ac(k.yol());
  ASSERT_TRUE(d);
  olay::Olay o{.Zaman = zamanAt(1740816930, 120'000'000), .Tur = std::string(olay::Uygulama), .Sunucu = "PC1",
               .Kullanici = "ALAN\\ayse", .Yol = "C:\\x<y>.exe", .Program = "x.exe", .Ham = {{"pid", "42"}}};
  auto r = d->Ekle({o});
  ASSERT_TRUE(r.has_value()) << r.error().Mesaj();
  // Digest computed independently over the line with "ozet" emptied.
  const std::string beklenen =
      R"({"no":1,"zaman":"2025-03-01T23:59:59.5Z","olay":{"zaman":"2025-03-01T08:15:30.12Z","tur":"istemci_uygulama",)"
      R"("sunucu":"PC1","kullanici":"ALAN\\ayse","yol":"C:\\x\u003cy\u003e.exe","program":"x.exe","ham":{"pid":"42"}},)"
      R"("onceki":"0000000000000000000000000000000000000000000000000000000000000000",)"
      R"("ozet":"8b39bf01d7be6ac23d3a08858125d31efa1722dd21bf94962aee844a2aeb2150"})";
  // Named after the UTC date of the append.
  EXPECT_EQ(oku(k.dosya("2025-03-01")), beklenen + "\n");
  ASSERT_EQ(r->size(), 1u);
  EXPECT_EQ((*r)[0].Satir, beklenen);
  EXPECT_EQ((*r)[0].No, 1u);
  EXPECT_EQ((*r)[0].OncekiOzet, kSifir);
  EXPECT_EQ(d->SonNo(), 1u);
}

TEST(KayitBicimi, SatirDogrulaVeZincir) {
  std::string onceki(kSifir);
  auto satirlar = satirlari(kayitSatirlari(1, 4, onceki, zamanAt(kGunSonu)));
  ASSERT_TRUE(ZincirDogrula(satirlar).has_value());
  // An invalid byte is stored as \ufffd and reads back as U+FFFD: the digest
  // is over the stored bytes, so such a line still verifies.
  Kayit g{.No = 5, .Zaman = zamanAt(kGunSonu), .Olay = ornekOlay(5), .OncekiOzet = onceki};
  g.Olay.Ham["baslik"] = "a\xff<b>";
  g.Ozet = *ozetHesapla(g);
  ASSERT_NE(kodla(g).find("a\\ufffd\\u003cb\\u003e"), std::string::npos);
  satirlar.push_back(kodla(g));
  ASSERT_TRUE(ZincirDogrula(satirlar).has_value()) << ZincirDogrula(satirlar).error().Mesaj();
  // A foreign writer's white space and member order are digested as stored.
  std::string yabanci = R"({ "ozet" : "", "no" : 9, "olay" : {"tur":"x","sunucu":"s","zaman":"2025-03-01T00:00:00Z"} })";
  auto oz = satirOzeti(yabanci);
  ASSERT_TRUE(oz.has_value());
  std::string imzali = yabanci;
  imzali.replace(imzali.find("\"\""), 2, "\"" + *oz + "\"");
  auto y = SatirDogrula(imzali);
  ASSERT_TRUE(y.has_value()) << y.error().Mesaj();
  EXPECT_EQ(y->No, 9u);
  EXPECT_EQ(y->Satir, imzali);

  struct Bozulma {
    const char* ad;
    std::function<void(std::vector<std::string>&)> boz;
    const char* mesajParcasi;
  };
  const Bozulma bozulmalar[] = {
      {"olay degisti", [](auto& v) { v[2].replace(v[2].find("p3.exe"), 6, "p9.exe"); }, "kayıt 3: özet tutmuyor"},
      {"satir silindi", [](auto& v) { v.erase(v.begin() + 1); }, "kayıt 3, kayıt 1 ardından"},
      {"sira degisti", [](auto& v) { std::swap(v[1], v[2]); }, "kayıt 3, kayıt 1 ardından"},
      {"yarim satir", [](auto& v) { v[3].resize(v[3].size() / 2); }, "satır 4"},
      {"zincir koptu",
       [](auto& v) {
         std::string o(kSifir);
         v[3] = satirlari(kayitSatirlari(4, 1, o, zamanAt(kGunSonu)))[0];
       },
       "kayıt 4 önceki özeti"},
  };
  std::string o2(kSifir);
  const auto temiz = satirlari(kayitSatirlari(1, 5, o2, zamanAt(kGunSonu)));
  for (const auto& b : bozulmalar) {
    SCOPED_TRACE(b.ad);
    auto v = temiz;
    b.boz(v);
    auto r = ZincirDogrula(v);
    ASSERT_FALSE(r.has_value());
    EXPECT_NE(r.error().Mesaj().find(b.mesajParcasi), std::string::npos) << r.error().Mesaj();
  }
}

// ---- appending ----

TEST(KayitEkle, IkiOlayBirYazmaBirEsitleme) {
  GeciciKlasor k;
  auto d = ac(k.yol());
  ASSERT_TRUE(d);
  ASSERT_TRUE(d->Ekle({ornekOlay(0)}).has_value());
  auto s = std::make_shared<Senaryo>();
  d->EkDosyaAciciKur(sahteAcici(s));
  ASSERT_TRUE(d->Kapat().has_value());  // the next append opens through the seam
  auto r = d->Ekle({ornekOlay(1), ornekOlay(2)});
  ASSERT_TRUE(r.has_value()) << r.error().Mesaj();
  EXPECT_EQ(s->yazma, 1);
  EXPECT_EQ(s->esitleme, 1);
  ASSERT_EQ(r->size(), 2u);
  EXPECT_EQ((*r)[0].No, 2u);
  EXPECT_EQ((*r)[1].No, 3u);
  EXPECT_EQ((*r)[0].Zaman, (*r)[1].Zaman);
  EXPECT_EQ((*r)[1].OncekiOzet, (*r)[0].Ozet);
  auto satirlar = satirlari(oku(k.dosya("2025-03-01")));
  ASSERT_EQ(satirlar.size(), 3u);
  EXPECT_EQ(satirlar[1], (*r)[0].Satir);
  EXPECT_EQ(satirlar[2], (*r)[1].Satir);
  EXPECT_TRUE(ZincirDogrula(satirlar).has_value());
  EXPECT_TRUE(d->Ekle({}).has_value());
  EXPECT_EQ(s->yazma, 1);  // nothing to append, nothing written
}

TEST(KayitEkle, GunDegisinceYeniDosyaZincirSurer) {
  GeciciKlasor k;
  temel::Zaman z = zamanAt(kGunSonu, 900'000'000);
  auto d = ac(k.yol());
  ASSERT_TRUE(d);
  d->SaatKur([&z] { return z; });
  ASSERT_TRUE(d->Ekle({ornekOlay(1)}).has_value());
  z = zamanAt(kGunSonu + 1);
  ASSERT_TRUE(d->Ekle({ornekOlay(2)}).has_value());
  EXPECT_EQ(satirlari(oku(k.dosya("2025-03-01"))).size(), 1u);
  EXPECT_EQ(satirlari(oku(k.dosya("2025-03-02"))).size(), 1u);
  EXPECT_TRUE(ZincirDogrula(hepsininSatirlari(k.yol())).has_value());
}

// A failed append leaves number and chain head as they were, takes its
// bytes back out, and the next append reuses the number on a line of its own.
TEST(KayitEkle, HataSayiyiVeZinciriDegistirmez) {
  struct Durum {
    const char* ad;
    int acma, yazma, esitleme, kesme;
  };
  const Durum durumlar[] = {
      {"acilamadi", 1, 0, 0, 0},
      {"yarim yazma", 0, 1, 0, 0},
      {"esitleme", 0, 0, 1, 0},
      {"yarim yazma, kesilemedi", 0, 1, 0, 1},
      {"esitleme, kesilemedi", 0, 0, 1, 1},
  };
  for (const auto& c : durumlar) {
    SCOPED_TRACE(c.ad);
    GeciciKlasor k;
    auto d = ac(k.yol());
    ASSERT_TRUE(d);
    auto s = std::make_shared<Senaryo>();
    d->EkDosyaAciciKur(sahteAcici(s));
    auto ilk = d->Ekle({ornekOlay(1)});
    ASSERT_TRUE(ilk.has_value());
    s->acmaHatasi = c.acma;
    s->yazmaHatasi = c.yazma;
    s->esitlemeHatasi = c.esitleme;
    s->kesmeHatasi = c.kesme;
    if (c.acma) {
      ASSERT_TRUE(d->Kapat().has_value());
    }
    auto r = d->Ekle({ornekOlay(2), ornekOlay(3)});
    ASSERT_FALSE(r.has_value());
    EXPECT_FALSE(r.error().Mesaj().empty());
    EXPECT_EQ(d->SonNo(), 1u);
    auto sonra = d->Ekle({ornekOlay(4)});
    ASSERT_TRUE(sonra.has_value()) << sonra.error().Mesaj();
    ASSERT_EQ(sonra->size(), 1u);
    // When the failed bytes could not be cut off, the complete records among
    // them stay (a reader delivers them) and numbering goes on after them.
    const uint64_t beklenen = !c.kesme ? 2 : c.esitleme ? 4 : 3;
    EXPECT_EQ((*sonra)[0].No, beklenen);
    if (!c.kesme) {
      EXPECT_EQ((*sonra)[0].OncekiOzet, (*ilk)[0].Ozet);
    }
    // The returned record is readable, and the good records form a chain.
    auto okunan = d->Oku(1, 10);
    ASSERT_TRUE(okunan.has_value());
    ASSERT_FALSE(okunan->empty());
    EXPECT_EQ(okunan->back().Satir, (*sonra)[0].Satir);
    std::vector<std::string> iyi;
    for (auto& l : hepsininSatirlari(k.yol()))
      if (satirAyristir(l)) iyi.push_back(l);
    EXPECT_EQ(iyi.size(), beklenen);
    EXPECT_TRUE(ZincirDogrula(iyi).has_value());
  }
}

// ---- opening ----

TEST(KayitAc, NumaralamaNeredenSurer) {
  const auto z = zamanAt(kGunSonu);
  struct Durum {
    const char* ad;
    // day -> content; the last name is the newest
    std::vector<std::pair<std::string, std::string>> dosyalar;
    uint64_t beklenenNo;
    bool sifirdan;  // the chain restarts at the zero digest
  };
  std::string o1(kSifir);
  const std::string birUc = kayitSatirlari(1, 3, o1, z);
  std::string o2 = o1;
  const std::string dortBes = kayitSatirlari(4, 2, o2, z);
  const std::string kesik = dortBes.substr(0, dortBes.size() - 40);  // record 5 cut
  const std::string lfsiz = dortBes.substr(0, dortBes.size() - 1);   // only the line feed missing
  const Durum durumlar[] = {
      {"bos klasor", {}, 0, true},
      {"tek dosya", {{"2025-02-27", birUc}}, 3, false},
      {"son satir kesik", {{"2025-02-27", birUc + kesik}}, 4, false},
      {"yalniz satir sonu eksik", {{"2025-02-27", birUc + lfsiz}}, 5, false},
      {"eski dosyalara bakilmaz", {{"2025-02-26", dortBes}, {"2025-02-27", birUc}}, 3, false},
      {"en yeni bos", {{"2025-02-26", birUc}, {"2025-02-27", ""}}, 3, false},
      {"en yeni yalniz kesik satir", {{"2025-02-26", birUc}, {"2025-02-27", "{\"no\":4,\"zam"}}, 3, false},
      {"iki yeni dosya bozuk", {{"2025-02-25", birUc}, {"2025-02-26", "çöp\n"}, {"2025-02-27", "{}\n"}}, 3, false},
      {"ozetsiz satir sayilmaz", {{"2025-02-27", birUc + "{\"no\":99,\"ozet\":\"\"}\n"}}, 3, false},
      {"hic gecerli kayit yok", {{"2025-02-26", "x\n"}, {"2025-02-27", "{\"no\":4"}}, 0, true},
  };
  for (const auto& c : durumlar) {
    SCOPED_TRACE(c.ad);
    GeciciKlasor k;
    for (const auto& [gun, icerik] : c.dosyalar) yaz(k.dosya(gun), icerik);
    auto d = ac(k.yol());
    ASSERT_TRUE(d);
    EXPECT_EQ(d->SonNo(), c.beklenenNo);
    auto r = d->Ekle({ornekOlay(100)});
    ASSERT_TRUE(r.has_value()) << r.error().Mesaj();
    EXPECT_EQ((*r)[0].No, c.beklenenNo + 1);
    if (c.sifirdan) {
      EXPECT_EQ((*r)[0].OncekiOzet, kSifir);
    } else {
      EXPECT_NE((*r)[0].OncekiOzet, kSifir);
    }
    // Every complete line ends in a line feed and the new record is on a
    // line of its own; the good records chain through the new one.
    std::vector<std::string> iyi;
    for (auto& l : hepsininSatirlari(k.yol()))
      if (auto p = satirAyristir(l); p && !p->Ozet.empty()) iyi.push_back(l);
    ASSERT_FALSE(iyi.empty());
    EXPECT_EQ(iyi.back(), (*r)[0].Satir);
    if (!c.sifirdan && c.dosyalar.size() == 1) {
      EXPECT_TRUE(ZincirDogrula(iyi).has_value());
    }
  }
}

TEST(KayitAc, KlasorVeCokUzunSatir) {
  GeciciKlasor k;
  // Missing parents are created.
  std::string derin = temel::YolBirlestir(temel::YolBirlestir(k.yol(), "a"), "kayitlar");
  ASSERT_TRUE(Depo::Ac(derin).has_value());
  EXPECT_TRUE(std::filesystem::is_directory(temel::Yol(derin)));

  // A record line of exactly 4 MiB is still read; one byte more fails the
  // opening with a clear error rather than a crash.
  Kayit b{.No = 7, .Zaman = zamanAt(kGunSonu), .Olay = ornekOlay(7), .OncekiOzet = kSifir};
  b.Olay.Ham["dolgu"] = "";
  b.Ozet = std::string(64, 'a');
  const size_t taban = kodla(b).size();
  b.Olay.Ham["dolgu"] = std::string(kAzamiSatir - taban, 'x');
  ASSERT_EQ(kodla(b).size(), kAzamiSatir);
  yaz(k.dosya("2025-03-01"), kodla(b) + "\n");
  auto tam = Depo::Ac(k.yol());
  ASSERT_TRUE(tam.has_value()) << tam.error().Mesaj();
  EXPECT_EQ((*tam)->SonNo(), 7u);

  yaz(k.dosya("2025-03-01"), std::string(kAzamiSatir + 1, 'x') + "\n");
  auto uzun = Depo::Ac(k.yol());
  ASSERT_FALSE(uzun.has_value());
  EXPECT_NE(uzun.error().Mesaj().find("kayit-2025-03-01.jsonl"), std::string::npos) << uzun.error().Mesaj();
  EXPECT_NE(uzun.error().Mesaj().find("sınırı aşıyor"), std::string::npos) << uzun.error().Mesaj();
}

// ---- reading ----

TEST(KayitOku, GunSinirindaSiraVeSinir) {
  GeciciKlasor k;
  const auto z = zamanAt(kGunSonu);
  std::string o(kSifir);
  yaz(k.dosya("2025-02-28"), kayitSatirlari(1, 5, o, z) + "bozuk satır\n");
  std::string ikinci = kayitSatirlari(6, 5, o, z);
  std::string yarim = kayitSatirlari(11, 1, o, z);
  yaz(k.dosya("2025-03-01"), ikinci + yarim.substr(0, yarim.size() - 1));  // 11 still being written
  auto d = ac(k.yol());
  ASSERT_TRUE(d);
  // (opening completed record 11's line; take that back to model a writer
  // in the middle of it)
  yaz(k.dosya("2025-03-01"), ikinci + yarim.substr(0, yarim.size() - 1));
  struct Durum {
    uint64_t sonra;
    int sinir;
    std::vector<uint64_t> beklenen;
  };
  const Durum durumlar[] = {
      {0, 500, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
      {3, 4, {4, 5, 6, 7}},
      {5, 2, {6, 7}},
      {9, 500, {10}},
      {10, 500, {}},
      {0, 1, {1}},
  };
  for (const auto& c : durumlar) {
    SCOPED_TRACE(testing::Message() << "sonra=" << c.sonra << " sinir=" << c.sinir);
    auto r = d->Oku(c.sonra, c.sinir);
    ASSERT_TRUE(r.has_value()) << r.error().Mesaj();
    std::vector<uint64_t> nolar;
    for (auto& x : *r) {
      nolar.push_back(x.No);
      EXPECT_TRUE(SatirDogrula(x.Satir).has_value());
    }
    EXPECT_EQ(nolar, c.beklenen);
  }
  EXPECT_FALSE(d->Oku(0, 0).has_value());
  EXPECT_FALSE(d->Oku(0, -1).has_value());
}

// The indexed reading against the literal full scan, over journals that
// change between calls in every way the files can.
TEST(KayitOku, TamTaramaIleAyni) {
  std::mt19937_64 rng(12345);
  const auto z = zamanAt(kGunSonu);
  for (int tur = 0; tur < 3; ++tur) {
    SCOPED_TRACE(testing::Message() << "tur " << tur);
    GeciciKlasor k;
    auto d = ac(k.yol());
    ASSERT_TRUE(d);
    std::string onceki(kSifir);
    uint64_t no = 1;
    std::vector<std::string> gunler;
    auto gunAdi = [](int i) {
      char b[32];
      std::snprintf(b, sizeof b, "2025-01-%02d", (i % 28) + 1);
      return std::string(b);
    };
    for (int adim = 0; adim < 25; ++adim) {
      switch (rng() % 9) {
        case 0:  // a new day file
          gunler.push_back(gunAdi(static_cast<int>(gunler.size())));
          ekle(k.dosya(gunler.back()), "");
          break;
        case 1:
        case 2:
        case 3:  // records appended to the newest, now and then a bad line
          if (gunler.empty()) gunler.push_back(gunAdi(0));
          ekle(k.dosya(gunler.back()), kayitSatirlari(no, 1 + rng() % 40, onceki, z));
          if (rng() % 3 == 0) ekle(k.dosya(gunler.back()), "{\"no\":\n");
          break;
        case 4:  // a line being written, completed later by case 1..3
          if (!gunler.empty()) ekle(k.dosya(gunler.back()), "{\"no\":77777");
          break;
        case 5:  // numbering restarts
          onceki = kSifir;
          no = 1 + rng() % 50;
          break;
        case 6:  // the oldest file is pruned
          if (gunler.size() > 1) {
            ASSERT_TRUE(temel::DosyaSil(k.dosya(gunler.front())).has_value());
            gunler.erase(gunler.begin());
          }
          break;
        case 7:  // a file rewritten with other content of another length
          if (!gunler.empty()) {
            std::string o(kSifir);
            yaz(k.dosya(gunler[rng() % gunler.size()]), kayitSatirlari(500 + rng() % 100, 1 + rng() % 60, o, z));
          }
          break;
        default:
          break;
      }
      // Track the numbering after a batch: the next record follows the last.
      if (!gunler.empty()) {
        auto ls = satirlari(oku(k.dosya(gunler.back())));
        for (auto it = ls.rbegin(); it != ls.rend(); ++it)
          if (auto p = satirAyristir(*it); p && !p->Ozet.empty()) {
            if (p->No >= no) no = p->No + 1;
            break;
          }
      }
      // Numbers present, to ask just below, at and above the highest number
      // of the reader's stretches.
      std::vector<uint64_t> mevcut;
      for (auto& l : hepsininSatirlari(k.yol()))
        if (auto p = satirAyristir(l)) mevcut.push_back(p->No);
      for (int sorgu = 0; sorgu < 4; ++sorgu) {
        uint64_t sonra = rng() % (no + 20);
        if (sorgu == 0) sonra = 0;
        if (sorgu == 1) sonra = no > 5 ? no - 5 : 0;
        if (sorgu >= 2 && !mevcut.empty()) sonra = mevcut[rng() % mevcut.size()] - rng() % 2;
        int sinir = static_cast<int>(1 + rng() % (sorgu % 2 ? 700 : 40));
        auto a = d->Oku(sonra, sinir);
        auto b = Depo::tamTarama(k.yol(), sonra, sinir);
        ASSERT_EQ(a.has_value(), b.has_value());
        ASSERT_EQ(a->size(), b->size()) << "sonra=" << sonra << " sinir=" << sinir;
        for (size_t i = 0; i < a->size(); ++i) {
          ASSERT_EQ((*a)[i].No, (*b)[i].No);
          ASSERT_EQ((*a)[i].Satir, (*b)[i].Satir);
        }
      }
    }
  }
}

TEST(KayitOku, EklemeSirasindaYarimKayitGormez) {
  GeciciKlasor k;
  auto d = ac(k.yol());
  ASSERT_TRUE(d);
  d->SaatKur([] { return temel::Zaman::Simdi(); });
  constexpr int kAdet = 300;
  std::thread yazan([&] {
    for (int i = 0; i < kAdet; ++i) ASSERT_TRUE(d->Ekle({ornekOlay(i)}).has_value());
  });
  uint64_t sonra = 0;
  std::string oncekiOzet(kSifir);
  while (sonra < kAdet) {
    auto r = d->Oku(sonra, 7);
    ASSERT_TRUE(r.has_value()) << r.error().Mesaj();
    for (auto& x : *r) {
      ASSERT_EQ(x.No, sonra + 1);
      ASSERT_EQ(x.OncekiOzet, oncekiOzet);
      ASSERT_TRUE(SatirDogrula(x.Satir).has_value());
      sonra = x.No;
      oncekiOzet = x.Ozet;
    }
  }
  yazan.join();
  EXPECT_EQ(d->SonNo(), static_cast<uint64_t>(kAdet));
}

// ---- pruning ----

TEST(KayitEskileriSil, SaklamaKurallari) {
  // 30 June: with 30 days, files up to 30 May go, 31 May stays.
  const auto haziran30 = zamanAt(1751241600 + 3600);  // 2025-06-30T01:00:00Z
  struct Durum {
    const char* ad;
    int gun;
    uint64_t korunan;
    std::vector<std::string> gunler;  // each holds 3 records numbered after the previous file
    std::vector<std::string> kalan;
    int silinen;
  };
  const Durum durumlar[] = {
      {"esik", 30, 1000, {"2025-05-29", "2025-05-30", "2025-05-31", "2025-06-30"}, {"2025-05-31", "2025-06-30"}, 2},
      {"tek dosya silinmez", 1, 1000, {"2024-01-01"}, {"2024-01-01"}, 0},
      {"en yeni silinmez", 1, 1000, {"2024-01-01", "2024-01-02"}, {"2024-01-02"}, 1},
      // 2024-01-01 holds 1..3, 2024-01-02 holds 4..6.
      {"korunan numara", 1, 3, {"2024-01-01", "2024-01-02", "2025-06-30"}, {"2024-01-02", "2025-06-30"}, 1},
      {"korunan ustunde", 1, 2, {"2024-01-01", "2025-06-30"}, {"2024-01-01", "2025-06-30"}, 0},
  };
  for (const auto& c : durumlar) {
    SCOPED_TRACE(c.ad);
    GeciciKlasor k;
    std::string o(kSifir);
    uint64_t no = 1;
    for (const auto& g : c.gunler) {
      yaz(k.dosya(g), kayitSatirlari(no, 3, o, haziran30));
      no += 3;
    }
    auto d = ac(k.yol(), haziran30);
    ASSERT_TRUE(d);
    auto r = d->EskileriSil(c.gun, c.korunan);
    ASSERT_TRUE(r.has_value()) << r.error().Mesaj();
    EXPECT_EQ(*r, c.silinen);
    std::vector<std::string> kalan;
    auto ds = Depo::dosyalar(k.yol());
    ASSERT_TRUE(ds.has_value());
    for (auto& y : *ds) kalan.push_back(y.substr(y.size() - 16, 10));
    EXPECT_EQ(kalan, c.kalan);
  }
  GeciciKlasor k;
  yaz(k.dosya("2024-01-01"), "bozuk\n");
  yaz(k.dosya("2024-01-02"), "");
  auto d = ac(k.yol(), haziran30);
  ASSERT_TRUE(d);
  // A file without any valid record goes whatever the protected number.
  auto r = d->EskileriSil(1, 0);
  ASSERT_TRUE(r.has_value());
  EXPECT_EQ(*r, 1);
  for (int gun : {0, -3}) {
    auto h = d->EskileriSil(gun, 0);
    ASSERT_FALSE(h.has_value());
    EXPECT_EQ(h.error().Mesaj(), "saklama süresi pozitif olmalı");
  }
}

// ---- bad input ----

TEST(KayitBozukGirdi, RastgeleBaytlarCokertmez) {
  std::mt19937 rng(777);
  std::string o(kSifir);
  const std::string iyi = kayitSatirlari(1, 20, o, zamanAt(kGunSonu));
  for (int tur = 0; tur < 60; ++tur) {
    std::string s = iyi;
    // Mutations of valid lines, then plain random bytes.
    int n = 1 + static_cast<int>(rng() % 40);
    for (int i = 0; i < n; ++i) {
      size_t p = rng() % s.size();
      switch (rng() % 4) {
        case 0: s[p] = static_cast<char>(rng()); break;
        case 1: s.erase(p, rng() % 30); break;
        case 2: s.insert(p, std::string(1 + rng() % 5, "{}[]\"\\:,\n0"[rng() % 10])); break;
        default: s.insert(p, s.substr(rng() % s.size(), rng() % 60)); break;
      }
      if (s.empty()) s = "x";
    }
    if (tur % 4 == 0) {
      s.resize(rng() % 5000);
      for (auto& c : s) c = static_cast<char>(rng());
    }
    for (const auto& l : satirlari(s + "\n")) {
      (void)satirAyristir(l);
      (void)SatirDogrula(l);
      (void)satirOzeti(l);
    }
    GeciciKlasor k;
    yaz(k.dosya("2025-02-01"), s);
    yaz(k.dosya("2025-02-02"), s.substr(s.size() / 2));
    auto d = Depo::Ac(k.yol());
    ASSERT_TRUE(d.has_value()) << d.error().Mesaj();
    auto a = (*d)->Oku(0, 500);
    auto b = Depo::tamTarama(k.yol(), 0, 500);
    ASSERT_TRUE(a.has_value());
    ASSERT_TRUE(b.has_value());
    EXPECT_EQ(a->size(), b->size());
    auto e = (*d)->Ekle({ornekOlay(1)});
    ASSERT_TRUE(e.has_value());
    EXPECT_EQ((*e)[0].No, (*d)->SonNo());
  }
}

}  // namespace
}  // namespace kayit::test
