// The test panel as the delivery and enrolment tests rely on it, driven
// through the product's client: records kept as the exact bytes sent, the
// son_no faults, stored-then-failed versus refused replies, and bearer keys.
#include <gtest/gtest.h>

#include "ag/https.hpp"
#include "destek.hpp"
#include "temel/json.hpp"

namespace {

constexpr const char* kayitYolu = "/api/v1/ajan/kayit";

class Panel : public ::testing::Test {
 protected:
  void SetUp() override {
    p_ = testdestek::YeniPanel();
    ASSERT_TRUE(p_.Gecerli()) << p_.Hata();
  }
  temel::Sonuc<ag::Yanit> gonder(const char* yol, const std::string& govde, const std::string& anahtar) {
    ag::Secenekler s;
    s.pin = p_.pin;
    ag::Basliklar b = {{"Content-Type", "application/json"}};
    if (!anahtar.empty()) b.emplace_back("Authorization", "Bearer " + anahtar);
    return ag::Yeni(s)->Post(temel::Baglam(), p_.adres + yol, b, govde);
  }
  testdestek::Panel p_;
};

std::string parti(uint64_t ilk, uint64_t son) {
  std::string s = R"({"kayitlar":[)";
  for (uint64_t n = ilk; n <= son; ++n) {
    if (n != ilk) s += ',';
    s += R"({"no":)" + std::to_string(n) + R"(,"olay":{"tur":"istemci_uygulama","yol":"C:\\a\u003cb\u003e.exe"}})";
  }
  return s + R"(],"sunucu":"PC-1"})";
}

TEST_F(Panel, KayitlarGonderildigiBaytlarlaVeSonNoArizalari) {
  ASSERT_TRUE(p_.AnahtarAyarla("sabit"));
  const struct {
    const char* ad;
    testdestek::Ariza ariza;  // empty tur: no fault
    int durum;
    std::string yanit;
    bool saklanir;
  } durumlar[] = {
      {"normal", {}, 200, R"({"son_no":12})", true},
      {"alt", {.yol = kayitYolu, .tur = "son_no", .sonNo = "alt"}, 200, R"({"son_no":9})", true},
      {"ust", {.yol = kayitYolu, .tur = "son_no", .sonNo = "ust"}, 200, R"({"son_no":13})", true},
      {"yok", {.yol = kayitYolu, .tur = "son_no", .sonNo = "yok"}, 200, "{}", true},
      {"kismi", {.yol = kayitYolu, .tur = "son_no", .sonNo = "kismi", .k = 2}, 200, R"({"son_no":10})", true},
      {"reddet", {.yol = kayitYolu, .tur = "durum", .durum = 503, .govde = "bakım"}, 503, "bakım", false},
      {"sakla sonra hata", {.yol = kayitYolu, .tur = "durum", .durum = 500, .govde = "x", .sakla = true}, 500, "x", true},
      {"json degil", {.yol = kayitYolu, .tur = "json_degil", .govde = "<html>"}, 200, "<html>", false},
  };
  const std::string govde = parti(10, 12);
  const std::string beklenenHam = R"({"no":11,"olay":{"tur":"istemci_uygulama","yol":"C:\\a\u003cb\u003e.exe"}})";
  size_t saklanan = 0;
  for (const auto& d : durumlar) {
    if (!d.ariza.tur.empty()) {
      ASSERT_TRUE(p_.ArizaEkle(d.ariza)) << d.ad;
    }
    auto y = gonder(kayitYolu, govde, "sabit");
    ASSERT_TRUE(y) << d.ad << ": " << y.error().Mesaj();
    EXPECT_EQ(y->durum, d.durum) << d.ad;
    EXPECT_EQ(y->govde, d.yanit) << d.ad;
    if (d.saklanir) saklanan += 3;
    auto k = p_.Kayitlar();
    ASSERT_TRUE(k) << k.error().Mesaj();
    ASSERT_EQ(k->size(), saklanan) << d.ad;
  }
  auto k = p_.Kayitlar();
  ASSERT_TRUE(k);
  EXPECT_EQ((*k)[1].no, 11u);
  EXPECT_EQ((*k)[1].ham, beklenenHam);
  EXPECT_EQ((*k)[1].sunucu, "PC-1");
}

TEST_F(Panel, AnahtarlarVeSifirla) {
  auto t = gonder("/api/v1/ajan/tanit", R"({"sunucu":"PC","surum":"1.0.9","parmak_izi":"ab","urun":"client"})", "");
  ASSERT_TRUE(t) << t.error().Mesaj();
  ASSERT_EQ(t->durum, 200);
  auto j = temel::json::Ayristir(t->govde);
  ASSERT_TRUE(j);
  std::string anahtar = (*j)["anahtar"].get<std::string>();
  EXPECT_GE(anahtar.size(), 32u);
  EXPECT_FALSE((*j)["ajan_id"].get<std::string>().empty());

  const struct {
    const char* ad;
    std::string anahtar;
    int durum;
  } durumlar[] = {{"verilen", anahtar, 200}, {"bilinmeyen", "baska", 401}, {"yok", "", 401}};
  for (const auto& d : durumlar) {
    auto y = gonder("/api/v1/ajan/eslesme-kodu", "{}", d.anahtar);
    ASSERT_TRUE(y) << d.ad;
    EXPECT_EQ(y->durum, d.durum) << d.ad << " " << y->govde;
  }
  ASSERT_TRUE(p_.EslesmeYanitiAyarla(R"({"sunucu_kimlik":"KV-AAAA-BBBB-CCCC","eslesmis":true,"hesap":"h"})"));
  auto y = gonder("/api/v1/ajan/eslesme-kodu", "{}", anahtar);
  ASSERT_TRUE(y);
  EXPECT_EQ(y->govde, R"({"sunucu_kimlik":"KV-AAAA-BBBB-CCCC","eslesmis":true,"hesap":"h"})");

  auto g = p_.Istekler();
  ASSERT_TRUE(g);
  EXPECT_EQ(g->istekler.size(), 5u);
  ASSERT_TRUE(p_.Sifirla());
  g = p_.Istekler();
  ASSERT_TRUE(g);
  EXPECT_TRUE(g->istekler.empty());
  // Keys survive a reset.
  y = gonder("/api/v1/ajan/durum", "{}", anahtar);
  ASSERT_TRUE(y);
  EXPECT_EQ(y->durum, 200);
}

TEST_F(Panel, HataliDenetimIstegiReddedilir) {
  testdestek::Ariza a;
  a.yol = kayitYolu;
  a.tur = "bilinmeyen";
  EXPECT_FALSE(p_.ArizaEkle(a));
  EXPECT_FALSE(p_.DurumYanitiAyarla("{json degil"));
}

}  // namespace
