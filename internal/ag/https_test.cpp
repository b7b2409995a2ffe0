// HTTPS client cases that need no panel: pin normalisation, the WinHTTP
// proxy strings, the https-only rule and failures before any byte is sent.
#include <gtest/gtest.h>

#include "ag/https.hpp"
#include "ag/https_ic.hpp"

namespace {

TEST(PinNormalize, YalnizcaIkiNoktaSilinirVeKucukHarf) {
  const struct {
    const char* girdi;
    const char* beklenen;
  } durumlar[] = {
      {"AB:CD:ef:01", "abcdef01"},
      {"abcdef", "abcdef"},
      {"AB CD", "ab cd"},        // blanks stay, so such a pin never matches
      {"ab-cd::EF", "ab-cdef"},  // dashes stay too
      {"", ""},
      {"İ:A", "İa"},  // only ASCII letters are mapped
  };
  for (const auto& d : durumlar) EXPECT_EQ(ag::PinNormalize(d.girdi), d.beklenen) << d.girdi;
}

TEST(VekilAyari, OrtamDegiskenlerindenWinHttpMetni) {
  const struct {
    const char* vekil;
    const char* atla;
    const char* beklenenVekil;
    const char* beklenenAtla;
  } durumlar[] = {
      {"", "localhost", "", ""},
      {"http://vekil.example:3128/", "", "vekil.example:3128", ""},
      {"HTTPS://vekil:8443", "127.0.0.1, .ic.example ,*,", "vekil:8443", "127.0.0.1;*.ic.example;*"},
      {"vekil:8080", "a.example,b.example", "vekil:8080", "a.example;b.example"},
  };
  for (const auto& d : durumlar) {
    auto a = ag::ic::vekilAyari(d.vekil, d.atla);
    EXPECT_EQ(a.vekil, d.beklenenVekil) << d.vekil;
    EXPECT_EQ(a.atla, d.beklenenAtla) << d.vekil;
  }
}

TEST(Istemci, YalnizcaHttpsAdresleri) {
  auto c = ag::Yeni({});
  for (const char* url : {"http://127.0.0.1:1/api", "ftp://127.0.0.1/x", "127.0.0.1:443/x", "https://"}) {
    auto y = c->Post(temel::Baglam(), url, {{"Authorization", "Bearer gizli"}}, "{}");
    ASSERT_FALSE(y) << url;
    EXPECT_NE(y.error().Mesaj().find("yalnızca https"), std::string::npos) << y.error().Mesaj();
  }
}

TEST(Istemci, BaslamadanBitenBaglamIptalDoner) {
  auto c = ag::Yeni({});
  temel::Baglam b = temel::Baglam().Turet();
  b.Iptal();
  auto y = c->Post(b, "https://127.0.0.1:1/", {}, "{}");
  ASSERT_FALSE(y);
  EXPECT_TRUE(y.error().IptalMi()) << y.error().Mesaj();
}

TEST(Istemci, DinlenmeyenPortBaglantiHatasi) {
  ag::Secenekler s;
  s.toplamSure = std::chrono::seconds(5);
  auto c = ag::Yeni(s);
  auto y = c->Post(temel::Baglam(), "https://127.0.0.1:1/api/v1/ajan/durum", {}, "{}");
  ASSERT_FALSE(y);
  EXPECT_FALSE(y.error().IptalMi());
  EXPECT_NE(y.error().Mesaj().find("bağlantı kurulamadı"), std::string::npos) << y.error().Mesaj();
}

}  // namespace
