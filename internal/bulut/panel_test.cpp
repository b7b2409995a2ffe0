// Enrollment and pairing against the real test panel over HTTPS on loopback:
// the pin accepted in either spelling, refused for another certificate or a
// malformed pin with nothing reaching the refused server, and what the panel
// actually received.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>

#include "bulut/istemci.hpp"
#include "bulut/test_koruma.hpp"
#include "destek.hpp"
#include "temel/dosya.hpp"

namespace bulut {
namespace {

constexpr char kParmakIzi[] = "27df7217cfd95a1aece02ee9872bb4e4";
constexpr char kPinMetni[] = "bulut panel sertifikasının parmak izi eşleşmiyor";

class PanelIle : public ::testing::Test {
 protected:
  void SetUp() override {
    panel = testdestek::YeniPanel();
    ASSERT_TRUE(panel.Gecerli()) << panel.Hata();
    const auto* t = ::testing::UnitTest::GetInstance()->current_test_info();
    kok_ = std::filesystem::temp_directory_path() / (std::string("kv-bulut-panel-") + t->name());
    std::filesystem::remove_all(kok_);
    A = ayar::Varsayilan();
    A.veri_klasoru = temel::YolMetni(kok_);
    A.bulut_adres = panel.adres + "/";
    A.bulut_sertifika_parmak_izi = panel.pin;
    araclar = VarsayilanAraclar();
    araclar.koruma = test::testKorumasi();
  }
  void TearDown() override { std::filesystem::remove_all(kok_); }

  temel::Sonuc<BulutKimlik> tanit() {
    return Tanit(temel::Baglam().Sureli(std::chrono::seconds(30)), "PC1", "1.0.9", kParmakIzi, A, araclar);
  }
  std::vector<testdestek::Istek> gelenler(bool yanlis = false) {
    auto g = panel.Istekler();
    EXPECT_TRUE(g) << g.error().Mesaj();
    if (!g) return {};
    return yanlis ? g->yanlisIstekler : g->istekler;
  }

  testdestek::Panel panel;
  std::filesystem::path kok_;
  ayar::Ayar A;
  Araclar araclar;
};

TEST_F(PanelIle, TanitVeEslesmeKodu) {
  auto k = tanit();
  ASSERT_TRUE(k) << k.error().Mesaj();
  EXPECT_GE(k->Anahtar.size(), 32u);
  EXPECT_EQ(k->Adres, panel.adres);
  auto okunan = KimlikOku(A, araclar.koruma);
  ASSERT_TRUE(okunan);
  EXPECT_EQ(okunan->Anahtar, k->Anahtar);

  auto e = EslesmeKoduIste(temel::Baglam().Sureli(std::chrono::seconds(30)), A, *okunan, araclar);
  ASSERT_TRUE(e) << e.error().Mesaj();
  EXPECT_FALSE(e->sunucu_kimlik.empty());

  const auto g = gelenler();
  ASSERT_EQ(g.size(), 2u);
  EXPECT_EQ(g[0].yol, "/api/v1/ajan/tanit");
  EXPECT_EQ(g[0].yetki, "");
  EXPECT_EQ(g[0].icerikTuru, "application/json");
  EXPECT_EQ(g[0].govde,
            R"({"sunucu":"PC1","surum":"1.0.9","parmak_izi":"27df7217cfd95a1aece02ee9872bb4e4","urun":"client"})");
  EXPECT_EQ(g[1].yol, "/api/v1/ajan/eslesme-kodu");
  EXPECT_EQ(g[1].yetki, "Bearer " + k->Anahtar);
  EXPECT_EQ(g[1].govde, "{}");
}

TEST_F(PanelIle, BuyukHarfVeIkiNoktaliPinKabul) {
  std::string pin;
  for (size_t i = 0; i < panel.pin.size(); ++i) {
    if (i > 0 && i % 2 == 0) pin += ':';
    pin += static_cast<char>(std::toupper(static_cast<unsigned char>(panel.pin[i])));
  }
  A.bulut_sertifika_parmak_izi = pin;
  auto k = tanit();
  ASSERT_TRUE(k) << k.error().Mesaj();
  EXPECT_EQ(gelenler().size(), 1u);
}

TEST_F(PanelIle, YanlisPinReddedilirVeHicbirSeyGonderilmez) {
  std::string bosluklu = panel.pin;
  bosluklu.insert(10, " ");
  for (const std::string& pin : {panel.yanlisPin, bosluklu}) {
    A.bulut_sertifika_parmak_izi = pin;
    auto k = tanit();
    ASSERT_FALSE(k) << pin;
    EXPECT_NE(k.error().Mesaj().find(panel.adres + " adresine ulaşılamadı: "), std::string::npos)
        << k.error().Mesaj();
    EXPECT_TRUE(k.error().Iceriyor(kPinMetni) || k.error().Mesaj().find(kPinMetni) != std::string::npos)
        << k.error().Mesaj();
  }
  EXPECT_TRUE(gelenler().empty());
  EXPECT_FALSE(temel::VarMi(KimlikYolu(A)));
}

TEST_F(PanelIle, BaskaSertifikaliSunucuyaHicbirSeyGitmez) {
  A.bulut_adres = panel.yanlisAdres;
  auto k = tanit();
  ASSERT_FALSE(k);
  EXPECT_NE(k.error().Mesaj().find(kPinMetni), std::string::npos) << k.error().Mesaj();
  EXPECT_TRUE(gelenler(true).empty());
  EXPECT_TRUE(gelenler().empty());
}

TEST_F(PanelIle, PinsizKendindenImzaliSertifikaReddedilir) {
  A.bulut_sertifika_parmak_izi = "";
  auto k = tanit();
  ASSERT_FALSE(k);
  EXPECT_NE(k.error().Mesaj().find("adresine ulaşılamadı"), std::string::npos) << k.error().Mesaj();
  EXPECT_TRUE(gelenler().empty());
}

TEST_F(PanelIle, RetVeOkunamayanYanit) {
  testdestek::Ariza ret;
  ret.yol = "/api/v1/ajan/tanit";
  ret.tur = "durum";
  ret.durum = 403;
  ret.govde = R"({"hata":"bu cihaz engelli"})";
  ASSERT_TRUE(panel.ArizaEkle(ret));
  testdestek::Ariza bozuk;
  bozuk.yol = "/api/v1/ajan/tanit";
  bozuk.tur = "json_degil";
  ASSERT_TRUE(panel.ArizaEkle(bozuk));

  auto k1 = tanit();
  ASSERT_FALSE(k1);
  EXPECT_EQ(k1.error().Mesaj(), "bulut panel isteği reddetti (403): bu cihaz engelli");
  auto k2 = tanit();
  ASSERT_FALSE(k2);
  EXPECT_EQ(k2.error().Mesaj(), "bulut panelin yanıtı okunamadı");
  EXPECT_FALSE(temel::VarMi(KimlikYolu(A)));
  EXPECT_TRUE(tanit());
}

TEST_F(PanelIle, BilinmeyenAnahtarlaEslesmeReddedilir) {
  const BulutKimlik sahte{"a", std::string(40, 'x'), panel.adres, temel::Zaman::Sifir()};
  auto e = EslesmeKoduIste(temel::Baglam().Sureli(std::chrono::seconds(30)), A, sahte, araclar);
  ASSERT_FALSE(e);
  EXPECT_EQ(e.error().Mesaj(), "bulut panel isteği reddetti (401): yetkisiz");
}

}  // namespace
}  // namespace bulut
