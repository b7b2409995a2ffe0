// Enrollment and pairing against a fake HTTPS client: what is sent (URL,
// headers, body, client settings), how replies are judged, and when the
// identity is stored.
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>

#include "bulut/istemci.hpp"
#include "bulut/test_koruma.hpp"
#include "temel/dosya.hpp"

namespace bulut {
namespace {

constexpr char kParmakIzi[] = "27df7217cfd95a1aece02ee9872bb4e4";

struct Istek {
  std::string url;
  ag::Basliklar basliklar;
  std::string govde;
};

struct Sahne {
  std::vector<ag::Secenekler> secenekler;  // one per client built
  std::vector<Istek> istekler;
  std::deque<temel::Sonuc<ag::Yanit>> yanitlar;

  void Yanit(int durum, std::string govde) { yanitlar.push_back(ag::Yanit{durum, std::move(govde)}); }
};

class SahteIstemci : public ag::Istemci {
 public:
  explicit SahteIstemci(Sahne& s) : s_(s) {}
  temel::Sonuc<ag::Yanit> Post(const temel::Baglam&, const std::string& url, const ag::Basliklar& b,
                               std::string_view govde) override {
    s_.istekler.push_back({url, b, std::string(govde)});
    if (s_.yanitlar.empty()) return temel::HataVer("betik bitti");
    auto y = std::move(s_.yanitlar.front());
    s_.yanitlar.pop_front();
    return y;
  }

 private:
  Sahne& s_;
};

const std::string* baslik(const ag::Basliklar& b, std::string_view ad) {
  for (const auto& [k, v] : b)
    if (k == ad) return &v;
  return nullptr;
}

class Istemci : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* t = ::testing::UnitTest::GetInstance()->current_test_info();
    kok_ = std::filesystem::temp_directory_path() / (std::string("kv-bulut-istemci-") + t->name());
    std::filesystem::remove_all(kok_);
    A = ayar::Varsayilan();
    A.veri_klasoru = temel::YolMetni(kok_);
    A.bulut_adres = " https://panel.ornek.test// ";
    araclar.istemciYap = [this](ag::Secenekler s) {
      sahne.secenekler.push_back(s);
      return std::make_unique<SahteIstemci>(sahne);
    };
    araclar.koruma = test::testKorumasi();
    araclar.saat = [] { return temel::Zaman{1740816930, 5}; };
  }
  void TearDown() override { std::filesystem::remove_all(kok_); }

  temel::Sonuc<BulutKimlik> tanit() { return Tanit(temel::Baglam(), "PC1", "1.0.9", kParmakIzi, A, araclar); }

  std::filesystem::path kok_;
  ayar::Ayar A;
  Sahne sahne;
  Araclar araclar;
};

TEST_F(Istemci, TanitIstegiVeKimlikKaydi) {
  sahne.Yanit(200, R"({"ajan_id":"ajan-7","anahtar":"0123456789abcdef0123456789abcdef","fazla":1})");
  auto k = tanit();
  ASSERT_TRUE(k) << k.error().Mesaj();
  ASSERT_EQ(sahne.istekler.size(), 1u);
  const Istek& i = sahne.istekler[0];
  EXPECT_EQ(i.url, "https://panel.ornek.test/api/v1/ajan/tanit");
  EXPECT_EQ(i.govde, R"({"sunucu":"PC1","surum":"1.0.9","parmak_izi":"27df7217cfd95a1aece02ee9872bb4e4","urun":"client"})");
  ASSERT_NE(baslik(i.basliklar, "Content-Type"), nullptr);
  EXPECT_EQ(*baslik(i.basliklar, "Content-Type"), "application/json");
  EXPECT_EQ(baslik(i.basliklar, "Authorization"), nullptr);

  EXPECT_EQ(k->AjanID, "ajan-7");
  EXPECT_EQ(k->Adres, "https://panel.ornek.test");
  EXPECT_EQ(k->Zaman, (temel::Zaman{1740816930, 5}));
  auto okunan = KimlikOku(A, araclar.koruma);
  ASSERT_TRUE(okunan);
  EXPECT_EQ(okunan->Anahtar, "0123456789abcdef0123456789abcdef");
  EXPECT_EQ(okunan->Zaman, k->Zaman);
}

TEST_F(Istemci, IstemciAyarlariVeHerIstegeYeniIstemci) {
  A.bulut_sertifika_parmak_izi = "AB:CD:EF:01";
  sahne.Yanit(200, R"({"ajan_id":"a","anahtar":"0123456789abcdef0123456789abcdef"})");
  sahne.Yanit(200, R"({"sunucu_kimlik":"KV-1"})");
  auto k = tanit();
  ASSERT_TRUE(k) << k.error().Mesaj();
  ASSERT_TRUE(EslesmeKoduIste(temel::Baglam(), A, *k, araclar));
  ASSERT_EQ(sahne.secenekler.size(), 2u);
  for (const auto& s : sahne.secenekler) {
    EXPECT_EQ(s.pin, "abcdef01");
    EXPECT_EQ(s.pinUyusmazMetni, "bulut panel sertifikasının parmak izi eşleşmiyor");
    EXPECT_EQ(s.yanitSiniri, 1048576u);
    EXPECT_EQ(s.toplamSure, std::chrono::seconds(30));
    EXPECT_FALSE(s.baglantiTekrar);
  }
  // White space is not removed, so a pin with a blank can never match.
  A.bulut_sertifika_parmak_izi = "AB:CD EF";
  EXPECT_EQ(IstemciSecenekleri(A).pin, "abcd ef");
  A.bulut_sertifika_parmak_izi = "";
  EXPECT_EQ(IstemciSecenekleri(A).pin, "");
}

TEST_F(Istemci, EslesmeKoduIstegi) {
  BulutKimlik k{"ajan-7", "anahtar-0123456789abcdef0123456789", "https://panel.ornek.test", temel::Zaman::Sifir()};
  sahne.Yanit(200, R"({"sunucu_kimlik":"KV-QN46-HSGC-QHWB","kod":"123456","bitis":"2025-03-01T08:20:00Z","eslesmis":false})");
  auto e = EslesmeKoduIste(temel::Baglam(), A, k, araclar);
  ASSERT_TRUE(e) << e.error().Mesaj();
  EXPECT_EQ(e->kod, "123456");
  EXPECT_EQ(e->bitis, (temel::Zaman{1740817200, 0}));
  ASSERT_EQ(sahne.istekler.size(), 1u);
  EXPECT_EQ(sahne.istekler[0].url, "https://panel.ornek.test/api/v1/ajan/eslesme-kodu");
  EXPECT_EQ(sahne.istekler[0].govde, "{}");
  ASSERT_NE(baslik(sahne.istekler[0].basliklar, "Authorization"), nullptr);
  EXPECT_EQ(*baslik(sahne.istekler[0].basliklar, "Authorization"), "Bearer anahtar-0123456789abcdef0123456789");
}

TEST_F(Istemci, YanitlarinDegerlendirilmesi) {
  struct D {
    const char* ad;
    int durum;
    std::string govde;
    std::string hata;  // empty: success
  };
  const std::string gecerli = R"({"ajan_id":"a","anahtar":"0123456789abcdef0123456789abcdef"})";
  const D durumlar[] = {
      {"200 geçerli", 200, gecerli, ""},
      {"201 geçerli gövdeyle", 201, gecerli, "bulut panel isteği reddetti (201): " + gecerli},
      {"204", 204, "", "bulut panel isteği reddetti (204): "},
      {"403 hata üyesi", 403, R"({"hata":"yetkisiz cihaz"})", "bulut panel isteği reddetti (403): yetkisiz cihaz"},
      {"403 düz metin", 403, "  erişim yok \n", "bulut panel isteği reddetti (403): erişim yok"},
      {"500 boş hata", 500, R"( {"hata":""} )", R"(bulut panel isteği reddetti (500): {"hata":""})"},
      {"JSON değil", 200, "<html>", "bulut panelin yanıtı okunamadı"},
      {"dizi", 200, "[]", "bulut panelin yanıtı okunamadı"},
      {"yanlış tür", 200, R"({"ajan_id":1,"anahtar":"0123456789abcdef0123456789abcdef"})",
       "bulut panelin yanıtı okunamadı"},
      {"boş ajan_id", 200, R"({"ajan_id":"","anahtar":"0123456789abcdef0123456789abcdef"})",
       "bulut panelin yanıtı okunamadı"},
      {"31 baytlık anahtar", 200, R"({"ajan_id":"a","anahtar":"0123456789abcdef0123456789abcde"})",
       "bulut panelin yanıtı okunamadı"},
      {"null", 200, "null", "bulut panelin yanıtı okunamadı"},
  };
  for (const auto& d : durumlar) {
    std::filesystem::remove_all(kok_);
    sahne.Yanit(d.durum, d.govde);
    auto k = tanit();
    const std::string& beklenen = d.hata;
    if (beklenen.empty()) {
      EXPECT_TRUE(k) << d.ad << ": " << k.error().Mesaj();
      EXPECT_TRUE(temel::VarMi(KimlikYolu(A))) << d.ad;
    } else {
      ASSERT_FALSE(k) << d.ad;
      EXPECT_EQ(k.error().Mesaj(), beklenen) << d.ad;
      EXPECT_FALSE(temel::VarMi(KimlikYolu(A))) << d.ad;
    }
  }
}

TEST_F(Istemci, OtuzIkiBaytlikAnahtarKabul) {
  sahne.Yanit(200, R"({"ajan_id":"a","anahtar":"0123456789abcdef0123456789abcdef"})");
  ASSERT_TRUE(tanit());
  EXPECT_TRUE(KimlikOku(A, araclar.koruma));
}

TEST_F(Istemci, UlasilamayanPanelAdresleBildirilir) {
  sahne.yanitlar.push_back(std::unexpected(temel::Hata("bağlantı kurulamadı: reddedildi", 111)));
  auto k = tanit();
  ASSERT_FALSE(k);
  EXPECT_EQ(k.error().Mesaj(), "https://panel.ornek.test adresine ulaşılamadı: bağlantı kurulamadı: reddedildi");
  ASSERT_NE(k.error().Neden(), nullptr);
  EXPECT_EQ(k.error().Kod(), 111);
}

TEST_F(Istemci, BosParmakIziPaneleGitmez) {
  for (const char* p : {"", "  \t"}) {
    auto k = Tanit(temel::Baglam(), "PC1", "1.0.9", p, A, araclar);
    ASSERT_FALSE(k);
    EXPECT_EQ(k.error().Mesaj(), "makine kimliği okunamadı");
  }
  EXPECT_TRUE(sahne.istekler.empty());
  EXPECT_TRUE(sahne.secenekler.empty());
}

TEST_F(Istemci, KimlikYazilamazsaHataDoner) {
  araclar.koruma.koru = [](std::string_view, std::string_view) -> temel::Sonuc<std::string> {
    return temel::HataVer("erişim engellendi", 5);
  };
  sahne.Yanit(200, R"({"ajan_id":"a","anahtar":"0123456789abcdef0123456789abcdef"})");
  auto k = tanit();
  ASSERT_FALSE(k);
  EXPECT_EQ(k.error().Mesaj(), "kimlik şifrelenemedi: erişim engellendi");
}

TEST(HataMetni, Durumlar) {
  struct D {
    std::string govde, beklenen;
  };
  const D durumlar[] = {
      {R"({"hata":"yetkisiz"})", "yetkisiz"},
      {R"({"HATA":"büyük harfli üye"})", "büyük harfli üye"},
      {R"(  {"hata":""}  )", R"({"hata":""})"},
      {R"({"hata":5})", R"({"hata":5})"},
      {R"({"mesaj":"x"})", R"({"mesaj":"x"})"},
      {R"(["hata"])", R"(["hata"])"},
      {"\n  düz metin\t\r\n", "düz metin"},
      {"", ""},
  };
  for (const auto& d : durumlar) EXPECT_EQ(hataMetni(d.govde), d.beklenen) << d.govde;
}

TEST(Hedef, KimliktenVeAyardan) {
  ayar::Ayar A = ayar::Varsayilan();
  A.bulut_adres = "https://panel.ornek.test/";
  A.bulut_sertifika_parmak_izi = "AB:CD";
  const BulutKimlik k{"ajan", "anahtar", "https://panel.ornek.test", temel::Zaman::Sifir()};
  const ayar::Hedef h = Hedef(k, A);
  EXPECT_EQ(h, (ayar::Hedef{"bulut", "panel", "https://panel.ornek.test", "anahtar", "AB:CD"}));
}

}  // namespace
}  // namespace bulut
