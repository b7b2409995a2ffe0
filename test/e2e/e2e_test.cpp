// The real agent binary against the real test panel: enrollment from
// nothing, a started program arriving as a verified record, a clean stop on
// interrupt, and a second run that reuses the identity, continues the
// numbering and sends nothing twice.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>

#include "destek.hpp"
#include "kayit/kayit.hpp"
#include "surec.hpp"
#include "temel/dosya.hpp"
#include "temel/json.hpp"
#include "temel/sistem.hpp"

using namespace std::chrono_literals;

namespace {

bool windowsMu() { return temel::Yol(temel::CalistirilabilirYolu().value()).extension() == ".exe"; }

std::string yanindaki(std::string_view ad) {
  auto exe = temel::CalistirilabilirYolu().value();
  bool windows = windowsMu();
  return temel::YolBirlestir(temel::YolMetni(temel::Yol(exe).parent_path()),
                             std::string(ad) + (windows ? ".exe" : ""));
}

size_t tanitSayisi(testdestek::Panel& p) {
  auto g = p.Istekler();
  if (!g) return 0;
  size_t n = 0;
  for (auto& i : g->istekler) n += i.yol == "/api/v1/ajan/tanit";
  return n;
}

// Records the panel holds, parsed; empty on a read failure.
std::vector<kayit::Kayit> kayitlar(testdestek::Panel& p) {
  std::vector<kayit::Kayit> v;
  auto k = p.Kayitlar();
  if (!k) return v;
  for (auto& r : *k) {
    auto c = kayit::SatirDogrula(r.ham);
    EXPECT_TRUE(c) << r.ham;
    if (c) v.push_back(std::move(*c));
  }
  return v;
}

std::optional<kayit::Kayit> uygulamaKaydi(testdestek::Panel& p, const std::string& yol) {
  for (auto& k : kayitlar(p))
    if (k.Olay.Tur == "istemci_uygulama" && k.Olay.Yol == yol) return k;
  return std::nullopt;
}

std::string jsonMetin(std::string_view s) { return temel::JsonMetin(s); }

class UcaUc : public ::testing::Test {
 protected:
  void SetUp() override {
    panel = testdestek::YeniPanel();
    ASSERT_TRUE(panel.Gecerli()) << panel.Hata();
    klasor = temel::YolMetni(std::filesystem::temp_directory_path() /
                             temel::Yol("kv uçtan uca & " + std::to_string(::testing::UnitTest::GetInstance()->random_seed())));
    std::filesystem::remove_all(temel::Yol(klasor));
    ASSERT_TRUE(temel::KlasorOlustur(klasor, false));
    ayarYolu = temel::YolBirlestir(klasor, "ayarlar.json");
    std::string ayar = "{\"veri_klasoru\":" + jsonMetin(temel::YolBirlestir(klasor, "veri")) +
                       ",\"bulut_adres\":" + jsonMetin(panel.adres + "/") +
                       ",\"bulut_sertifika_parmak_izi\":" + jsonMetin(panel.pin) + ",\"sunucu\":\"uctan-uca-pc\"}";
    ASSERT_TRUE(temel::AtomikYaz(ayarYolu, ayar, false));
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(temel::Yol(klasor), ec);
  }

  // Starts the agent; returns once the log shows it connected.
  testdestek::Cocuk ajanBaslat(const std::string& ciktiAdi) {
    cikti = temel::YolBirlestir(klasor, ciktiAdi);
    auto c = testdestek::Cocuk::Baslat(yanindaki("client"), {"calistir", "-ayar", ayarYolu}, cikti);
    EXPECT_TRUE(c) << c.error().Mesaj();
    bool bagli = testdestek::Bekle(
        [&] {
          auto m = temel::DosyaOku(cikti);
          return m && m->find("izleme: ") != std::string::npos;
        },
        30s);
    EXPECT_TRUE(bagli) << temel::DosyaOku(cikti).value_or("");
    return c ? std::move(*c) : testdestek::Cocuk();
  }

  // Runs the sleeper from a folder with blanks, Turkish letters and &
  // and waits until its record reaches the panel.
  kayit::Kayit programKaydi(const std::string& ad) {
    // Windows forbids < and > in file names; Linux takes them.
    auto programKlasoru = temel::YolBirlestir(klasor, windowsMu() ? "Şirket Ürünleri & Ortak" : "Şirket Ürünleri <1> & Ortak");
    EXPECT_TRUE(temel::KlasorOlustur(programKlasoru, false));
    auto program = temel::YolBirlestir(programKlasoru, ad);
    std::filesystem::copy_file(temel::Yol(yanindaki("kv_uyku")), temel::Yol(program),
                               std::filesystem::copy_options::overwrite_existing);
    std::filesystem::permissions(temel::Yol(program), std::filesystem::perms::owner_all, std::filesystem::perm_options::add);
    auto c = testdestek::Cocuk::Baslat(program, {"5"}, temel::YolBirlestir(klasor, "uyku.txt"));
    EXPECT_TRUE(c);
    std::optional<kayit::Kayit> k;
    testdestek::Bekle([&] { return (k = uygulamaKaydi(panel, program)).has_value(); }, 30s);
    EXPECT_TRUE(k) << "no record for " << program << "\n" << temel::DosyaOku(cikti).value_or("");
    if (!k) return {};
    EXPECT_EQ(k->Olay.Ham.at("pid"), std::to_string(c->Pid()));
    EXPECT_EQ(k->Olay.Sunucu, "uctan-uca-pc");
    EXPECT_EQ(k->Olay.Program, temel::YolMetni(temel::Yol(program).filename()));
    return *k;
  }

  void durdur(testdestek::Cocuk& c) {
    ASSERT_TRUE(c.Kes());
    auto d = c.Bekle(30s);
    ASSERT_TRUE(d.has_value()) << "did not stop\n" << temel::DosyaOku(cikti).value_or("");
    EXPECT_EQ(*d, 0);
    auto m = temel::DosyaOku(cikti).value_or("");
    EXPECT_EQ(m.find(" ajan: "), std::string::npos) << m;
  }

  testdestek::Panel panel;
  std::string klasor, ayarYolu, cikti;
};

}  // namespace

TEST_F(UcaUc, KayitOlProgramBildirDurDevamEt) {
  auto ajan = ajanBaslat("cikti1.txt");
  EXPECT_EQ(tanitSayisi(panel), 1u);
  auto m = temel::DosyaOku(cikti).value_or("");
  EXPECT_NE(m.find("bulut panele bağlı: " + panel.adres + " (ajan "), std::string::npos) << m;
  EXPECT_NE(m.find("), Client ID KV-"), std::string::npos) << m;
  auto ilk = programKaydi("uyku ş.exe");
  durdur(ajan);

  // Everything the panel holds verifies as one unbroken chain.
  std::vector<std::string> satirlar;
  auto ilkTeslim = panel.Kayitlar().value();
  for (auto& r : ilkTeslim) satirlar.push_back(r.ham);
  ASSERT_FALSE(satirlar.empty());
  EXPECT_TRUE(kayit::ZincirDogrula(satirlar)) << kayit::ZincirDogrula(satirlar).error().Mesaj();
  auto oncekiSon = kayitlar(panel).back().No;

  // Second run: the stored identity, no new enrollment, numbering goes on,
  // nothing acknowledged is sent again.
  auto ajan2 = ajanBaslat("cikti2.txt");
  auto ikinci = programKaydi("uyku 2.exe");
  durdur(ajan2);
  EXPECT_EQ(tanitSayisi(panel), 1u);
  EXPECT_GT(ikinci.No, oncekiSon);
  std::map<uint64_t, int> gorulen;
  satirlar.clear();
  auto tumu = panel.Kayitlar().value();
  for (auto& r : tumu) {
    ++gorulen[r.no];
    satirlar.push_back(r.ham);
  }
  for (auto& [no, n] : gorulen) EXPECT_EQ(n, 1) << "record " << no << " delivered twice";
  EXPECT_EQ(gorulen.begin()->first, 1u);
  EXPECT_EQ(gorulen.rbegin()->first, gorulen.size()) << "no gaps";
  EXPECT_TRUE(kayit::ZincirDogrula(satirlar));
  (void)ilk;
}

TEST_F(UcaUc, KayitBeklerkenKesmeTemizBiter) {
  // Nothing listens here: enrollment fails and waits for its retry.
  std::string ayar = "{\"veri_klasoru\":" + jsonMetin(temel::YolBirlestir(klasor, "veri")) +
                     ",\"bulut_adres\":\"https://127.0.0.1:1\"}";
  ASSERT_TRUE(temel::AtomikYaz(ayarYolu, ayar, false));
  cikti = temel::YolBirlestir(klasor, "cikti.txt");
  auto c = testdestek::Cocuk::Baslat(yanindaki("client"), {"calistir", "-ayar", ayarYolu}, cikti);
  ASSERT_TRUE(c);
  ASSERT_TRUE(testdestek::Bekle(
      [&] {
        auto m = temel::DosyaOku(cikti);
        return m && m->find("; 1m0s sonra yeniden denenecek") != std::string::npos;
      },
      30s))
      << temel::DosyaOku(cikti).value_or("");
  durdur(*c);
  auto m = temel::DosyaOku(cikti).value_or("");
  EXPECT_EQ(m.find("izleme: "), std::string::npos) << "nothing collected before enrollment";
  EXPECT_NE(m.find("bulut panele kayıt: https://127.0.0.1:1 adresine ulaşılamadı: "), std::string::npos) << m;
}
