// The journal survives being killed at any moment: a child appends in a loop
// and reports each number Ekle returned; it is killed without warning many
// times, and after each kill the journal must open, every complete line must
// carry a valid digest, the good records must chain without a gap, and no
// reported number may be missing.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <random>
#include <set>
#include <thread>

#include "kayit/cocuk.hpp"
#include "kayit/depo.hpp"
#include "kayit/test_yardim.hpp"

namespace kayit::test {
namespace {

constexpr const char* kOrtam = "KV_KAYIT_COKME_KLASORU";
constexpr const char* kDonenAdi = "donen.txt";

// The child's body: runs only when started by the test below.
TEST(KayitCokmeCocugu, EkleDongusu) {
  const char* klasor = std::getenv(kOrtam);
  if (!klasor) GTEST_SKIP() << "yalnız çökme testinin çocuğu olarak çalışır";
  auto d = Depo::Ac(klasor);
  ASSERT_TRUE(d.has_value()) << d.error().Mesaj();
  // Half an hour per record: the day changes every 48 records, so kills also
  // land on the first write of a new day file.
  std::atomic<uint64_t> adim{(*d)->SonNo()};
  (*d)->SaatKur([&adim] { return zamanAt(1740787200 + static_cast<int64_t>(adim.load()) * 1800); });
  auto donen = temel::Dosya::Ac(temel::YolBirlestir(klasor, kDonenAdi), {.kip = temel::Dosya::Kip::Ekle});
  ASSERT_TRUE(donen.has_value());
  for (int i = 0; i < 100000; ++i) {
    std::vector<olay::Olay> olaylar{ornekOlay(i)};
    if (i % 5 == 0) olaylar.push_back(ornekOlay(i + 1));
    auto r = (*d)->Ekle(olaylar);
    ASSERT_TRUE(r.has_value()) << r.error().Mesaj();
    std::string s;
    for (auto& k : *r) s += std::to_string(k.No) + "\n";
    ASSERT_TRUE(donen->Yaz(s).has_value());
    adim = r->back().No;
  }
}

TEST(KayitCokme, OldurulunceKayitKaybolmaz) {
  GeciciKlasor k;
  std::mt19937 rng(2024);
  const int kTur = 30;
  const std::string donenYolu = temel::YolBirlestir(k.yol(), kDonenAdi);
  int kesikSatir = 0;
  std::set<uint64_t> donenler;
  for (int tur = 0; tur < kTur; ++tur) {
    SCOPED_TRACE(testing::Message() << "tur " << tur);
    size_t onceki = temel::DosyaOku(donenYolu).value_or("").size();
    auto c = cocukBaslat({"--gtest_filter=KayitCokmeCocugu.EkleDongusu"}, kOrtam, k.yol());
    ASSERT_TRUE(c.has_value()) << c.error().Mesaj();
    // Wait until the child is appending, then kill it after a random moment.
    auto son = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (temel::DosyaOku(donenYolu).value_or("").size() == onceki && std::chrono::steady_clock::now() < son)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_LT(std::chrono::steady_clock::now(), son) << "çocuk kayıt eklemeye başlamadı";
    std::this_thread::sleep_for(std::chrono::microseconds(rng() % 30000));
    ASSERT_TRUE((*c)->Oldur().has_value());

    // The journal opens and continues after the last good record.
    auto d = Depo::Ac(k.yol());
    ASSERT_TRUE(d.has_value()) << d.error().Mesaj();
    std::vector<std::string> iyi;
    auto ds = Depo::dosyalar(k.yol());
    ASSERT_TRUE(ds.has_value());
    int kesik = 0;
    for (const auto& y : *ds) {
      for (auto& l : satirlari(oku(y))) {
        if (satirAyristir(l)) {
          iyi.push_back(std::move(l));
        } else {
          ++kesik;  // a line cut by the kill, completed by an opening
        }
      }
    }
    ASSERT_FALSE(iyi.empty());
    auto z = ZincirDogrula(iyi);
    ASSERT_TRUE(z.has_value()) << z.error().Mesaj();
    EXPECT_EQ(satirAyristir(iyi.front())->No, 1u);
    EXPECT_EQ(satirAyristir(iyi.front())->OncekiOzet, std::string(SifirOzet));
    uint64_t sonNo = satirAyristir(iyi.back())->No;
    EXPECT_EQ((*d)->SonNo(), sonNo);
    EXPECT_LE(kesik, tur + 1);
    kesikSatir = kesik;
    // Every number the child saw returned is in the journal.
    for (auto& s : satirlari(temel::DosyaOku(donenYolu).value_or(""))) donenler.insert(std::stoull(s));
    // (A number may be missing from the report: killed after Ekle returned
    // and before the report was written.) The good records run 1..sonNo.
    ASSERT_FALSE(donenler.empty());
    EXPECT_LE(*donenler.rbegin(), sonNo);
    ASSERT_TRUE((*d)->Kapat().has_value());
  }
  RecordProperty("kesik_satir", kesikSatir);
}

}  // namespace
}  // namespace kayit::test
