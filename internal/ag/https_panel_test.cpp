// The HTTPS client against the test panel: pinning, statuses, the reply
// limit, time limits and cancellation, dropped connections and the headers
// as they arrive. Run on Linux (curl) and under Wine (WinHTTP) alike.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "ag/https.hpp"
#include "destek.hpp"

namespace {

using namespace std::chrono_literals;

constexpr const char* durumYolu = "/api/v1/ajan/durum";
constexpr const char* anahtar = "sabit-anahtar-0123456789abcdef0123";

class PanelIle : public ::testing::Test {
 protected:
  void SetUp() override {
    p_ = testdestek::YeniPanel();
    ASSERT_TRUE(p_.Gecerli()) << p_.Hata();
    ASSERT_TRUE(p_.AnahtarAyarla(anahtar));
  }

  ag::Secenekler secenek() const {
    ag::Secenekler s;
    s.pin = ag::PinNormalize(p_.pin);
    s.toplamSure = 10s;
    return s;
  }

  static ag::Basliklar basliklar() {
    return {{"Content-Type", "application/json"}, {"Authorization", std::string("Bearer ") + anahtar}};
  }

  testdestek::Panel p_;
};

std::string buyukIkiNoktali(const std::string& hex) {
  std::string s;
  for (size_t i = 0; i < hex.size(); i += 2) {
    if (i) s += ':';
    for (char c : hex.substr(i, 2)) s += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  return s;
}

TEST_F(PanelIle, DogruPinKabulEdilir) {
  for (const std::string& pin : {p_.pin, buyukIkiNoktali(p_.pin)}) {
    ag::Secenekler s = secenek();
    s.pin = ag::PinNormalize(pin);
    auto y = ag::Yeni(s)->Post(temel::Baglam(), p_.adres + durumYolu, basliklar(), R"({"sunucu":"pc"})");
    ASSERT_TRUE(y) << pin << ": " << y.error().Mesaj();
    EXPECT_EQ(y->durum, 200);
    EXPECT_EQ(y->govde, R"({"ayar_surum":0})");
  }
}

TEST_F(PanelIle, YanlisPinReddedilirVeHicbirSeyGonderilmez) {
  const std::string uyusmaz = "bulut panel sertifikasının parmak izi eşleşmiyor";
  std::string bosluklu = p_.pin.substr(0, 2) + " " + p_.pin.substr(2);
  const struct {
    const char* ad;
    std::string adres;
    std::string pin;
  } durumlar[] = {
      {"baska sertifika", p_.yanlisAdres, p_.pin},
      {"bosluklu pin", p_.adres, bosluklu},
      {"eksik pin", p_.adres, p_.pin.substr(0, 62)},
  };
  for (const auto& d : durumlar) {
    ag::Secenekler s = secenek();
    s.pin = ag::PinNormalize(d.pin);
    s.pinUyusmazMetni = uyusmaz;
    auto y = ag::Yeni(s)->Post(temel::Baglam(), d.adres + durumYolu, basliklar(), R"({"gizli":1})");
    ASSERT_FALSE(y) << d.ad;
    EXPECT_NE(y.error().Mesaj().find(uyusmaz), std::string::npos) << d.ad << ": " << y.error().Mesaj();
    EXPECT_TRUE(y.error().Iceriyor(uyusmaz)) << d.ad;
    EXPECT_FALSE(y.error().IptalMi()) << d.ad;
  }
  auto g = p_.Istekler();
  ASSERT_TRUE(g) << g.error().Mesaj();
  EXPECT_TRUE(g->istekler.empty());
  EXPECT_TRUE(g->yanlisIstekler.empty()) << g->yanlisIstekler.front().govde;
}

TEST_F(PanelIle, BasliklarVeGovdeGonderildigiGibiUlasir) {
  const std::string govde = R"({"sunucu":"PC-1","metin":"\u003cçğü\u003e"})";
  auto y = ag::Yeni(secenek())->Post(temel::Baglam(), p_.adres + durumYolu, basliklar(), govde);
  ASSERT_TRUE(y) << y.error().Mesaj();
  auto g = p_.Istekler();
  ASSERT_TRUE(g) << g.error().Mesaj();
  ASSERT_EQ(g->istekler.size(), 1u);
  const auto& i = g->istekler[0];
  EXPECT_EQ(i.yol, durumYolu);
  EXPECT_EQ(i.yetki, std::string("Bearer ") + anahtar);
  EXPECT_EQ(i.icerikTuru, "application/json");
  EXPECT_EQ(i.govde, govde);
}

TEST_F(PanelIle, YetkiBasligiYoksaGonderilmez) {
  auto y = ag::Yeni(secenek())->Post(temel::Baglam(), p_.adres + durumYolu, {{"Content-Type", "application/json"}}, "{}");
  ASSERT_TRUE(y) << y.error().Mesaj();
  EXPECT_EQ(y->durum, 401);
  EXPECT_EQ(y->govde, R"({"hata":"yetkisiz"})");
  auto g = p_.Istekler();
  ASSERT_TRUE(g);
  ASSERT_EQ(g->istekler.size(), 1u);
  EXPECT_EQ(g->istekler[0].yetki, "");
}

TEST_F(PanelIle, BasarisizDurumlarYanitOlarakDoner) {
  const struct {
    int durum;
    const char* govde;
  } durumlar[] = {{503, "bakımda"}, {204, ""}, {201, R"({"ayar_surum":3})"}, {403, R"({"hata":"yasak"})"}};
  for (const auto& d : durumlar) {
    testdestek::Ariza a;
    a.yol = durumYolu;
    a.tur = "durum";
    a.durum = d.durum;
    a.govde = d.govde;
    ASSERT_TRUE(p_.ArizaEkle(a));
  }
  auto c = ag::Yeni(secenek());
  for (const auto& d : durumlar) {
    auto y = c->Post(temel::Baglam(), p_.adres + durumYolu, basliklar(), "{}");
    ASSERT_TRUE(y) << d.durum << ": " << y.error().Mesaj();
    EXPECT_EQ(y->durum, d.durum);
    EXPECT_EQ(y->govde, d.govde);
  }
}

TEST_F(PanelIle, YanitSiniriKeser) {
  std::string uzun = R"({"ayar_surum":1,"dolgu":")" + std::string(100000, 'a') + "\"}";
  ASSERT_TRUE(p_.DurumYanitiAyarla(uzun));
  for (size_t sinir : {size_t{10}, size_t{65537}, uzun.size(), uzun.size() + 1}) {
    ag::Secenekler s = secenek();
    s.yanitSiniri = sinir;
    auto y = ag::Yeni(s)->Post(temel::Baglam(), p_.adres + durumYolu, basliklar(), "{}");
    ASSERT_TRUE(y) << sinir << ": " << y.error().Mesaj();
    EXPECT_EQ(y->durum, 200);
    EXPECT_EQ(y->govde, uzun.substr(0, sinir)) << sinir;
  }
}

TEST_F(PanelIle, SureVeIptalGecikenYanitiKeser) {
  enum Tur { kToplamSure, kBaglamSuresi, kIptal };
  for (Tur t : {kToplamSure, kBaglamSuresi, kIptal}) {
    testdestek::Ariza a;
    a.yol = durumYolu;
    a.tur = "gecikme";
    a.gecikmeMs = 2000;
    ASSERT_TRUE(p_.ArizaEkle(a));
    ag::Secenekler s = secenek();
    if (t == kToplamSure) s.toplamSure = 300ms;
    temel::Baglam kok;
    temel::Baglam b = t == kBaglamSuresi ? kok.Sureli(300ms) : kok.Turet();
    std::jthread iptalci;
    if (t == kIptal) iptalci = std::jthread([b] { std::this_thread::sleep_for(200ms); b.Iptal(); });
    auto y = ag::Yeni(s)->Post(b, p_.adres + durumYolu, basliklar(), "{}");
    ASSERT_FALSE(y) << t;
    if (t == kToplamSure) {
      EXPECT_FALSE(y.error().IptalMi()) << y.error().Mesaj();
      EXPECT_NE(y.error().Mesaj().find("zaman aşımı"), std::string::npos) << y.error().Mesaj();
    } else {
      EXPECT_TRUE(y.error().IptalMi()) << t << ": " << y.error().Mesaj();
    }
  }
}

TEST_F(PanelIle, KopanBaglantiHatadir) {
  testdestek::Ariza a;
  a.yol = durumYolu;
  a.tur = "kopar";
  ASSERT_TRUE(p_.ArizaEkle(a));
  auto y = ag::Yeni(secenek())->Post(temel::Baglam(), p_.adres + durumYolu, basliklar(), "{}");
  ASSERT_FALSE(y) << y->govde;
  EXPECT_FALSE(y.error().IptalMi());
}

TEST_F(PanelIle, AyniIstemciEsZamanliVeArdArda) {
  for (bool tekrar : {true, false}) {
    ag::Secenekler s = secenek();
    s.baglantiTekrar = tekrar;
    auto c = ag::Yeni(s);
    std::vector<std::jthread> isler;
    std::atomic<int> basarili{0};
    for (int i = 0; i < 4; ++i) {
      isler.emplace_back([&] {
        for (int j = 0; j < 3; ++j) {
          auto y = c->Post(temel::Baglam(), p_.adres + durumYolu, basliklar(), "{}");
          if (y && y->durum == 200) ++basarili;
        }
      });
    }
    isler.clear();
    EXPECT_EQ(basarili.load(), 12) << tekrar;
  }
}

}  // namespace
