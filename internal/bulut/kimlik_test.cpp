// The identity file: validity rules, the log line of a failed unprotection,
// atomic replacement and the time's precision.
#include <gtest/gtest.h>

#include <filesystem>
#include <mutex>

#include "bulut/kimlik.hpp"
#include "bulut/test_koruma.hpp"
#include "temel/dosya.hpp"
#include "temel/log.hpp"

namespace bulut {
namespace {

constexpr char kAnahtar[] = "0123456789abcdef0123456789abcdef";

// Collects log lines while alive.
class LogYakala {
 public:
  LogYakala() {
    temel::LogDinleyici([this](const std::string& s) {
      std::lock_guard k(mu_);
      satirlar_.push_back(s);
    });
  }
  ~LogYakala() { temel::LogDinleyici(nullptr); }
  std::vector<std::string> Satirlar() {
    std::lock_guard k(mu_);
    return satirlar_;
  }

 private:
  std::mutex mu_;
  std::vector<std::string> satirlar_;
};

class KimlikDosyasi : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* t = ::testing::UnitTest::GetInstance()->current_test_info();
    kok_ = std::filesystem::temp_directory_path() / (std::string("kv-bulut-") + t->name());
    std::filesystem::remove_all(kok_);
    A = ayar::Varsayilan();
    // A folder that does not exist yet: writing creates it.
    A.veri_klasoru = temel::YolMetni(kok_ / "veri");
    A.bulut_adres = "https://Panel.Ornek.test";
    k = test::testKorumasi();
  }
  void TearDown() override { std::filesystem::remove_all(kok_); }

  void yaz(const std::string& anahtar = kAnahtar) {
    auto d = KimlikYaz("ajan-1", anahtar, A.BulutHedefAdresi(), temel::Zaman{1740816930, 123456789}, A, k);
    ASSERT_TRUE(d) << d.error().Mesaj();
  }

  std::filesystem::path kok_;
  ayar::Ayar A;
  Koruma k;
};

TEST_F(KimlikDosyasi, YazOkuVeZamanNanosaniyeyleKalir) {
  EXPECT_FALSE(KimlikOku(A, k));
  yaz();
  auto okunan = KimlikOku(A, k);
  ASSERT_TRUE(okunan);
  EXPECT_EQ(okunan->AjanID, "ajan-1");
  EXPECT_EQ(okunan->Anahtar, kAnahtar);
  EXPECT_EQ(okunan->Adres, "https://Panel.Ornek.test");
  EXPECT_EQ(okunan->Zaman, (temel::Zaman{1740816930, 123456789}));

  auto bayt = temel::DosyaOku(KimlikYolu(A));
  ASSERT_TRUE(bayt);
  auto acik = k.coz(*bayt, A.KimlikEntropisi());
  ASSERT_TRUE(acik);
  EXPECT_EQ(*acik, R"({"ajan_id":"ajan-1","anahtar":"0123456789abcdef0123456789abcdef",)"
                   R"("adres":"https://Panel.Ornek.test","zaman":"2025-03-01T08:15:30.123456789Z"})");
  EXPECT_FALSE(temel::VarMi(KimlikYolu(A) + ".yeni"));
  EXPECT_EQ(KimlikYolu(A), temel::YolBirlestir(A.veri_klasoru, "bulut.kimlik"));
}

TEST_F(KimlikDosyasi, AdresYazimFarklariGecerliBaskaAdresGecersiz) {
  yaz();
  struct D {
    const char* adres;
    bool gecerli;
  };
  for (const D& d : {D{"https://panel.ornek.test", true}, D{"HTTPS://PANEL.ORNEK.TEST", true},
                     D{"  https://panel.ornek.test//  ", true}, D{"https://panel.ornek.test/", true},
                     D{"https://baska.ornek.test", false}, D{"https://panel.ornek.test:8443", false},
                     D{"", false}}) {
    ayar::Ayar B = A;
    B.bulut_adres = d.adres;
    EXPECT_EQ(KimlikOku(B, k).has_value(), d.gecerli) << d.adres;
  }
  EXPECT_TRUE(temel::VarMi(KimlikYolu(A)));
}

TEST_F(KimlikDosyasi, SifirBaytDosyaLoglanirDigerleriSessiz) {
  ASSERT_TRUE(temel::KlasorOlustur(A.veri_klasoru, true));
  struct D {
    const char* ad;
    std::function<std::string()> icerik;
    bool log;
  };
  auto koru = [&](std::string_view json) { return *k.koru(json, A.KimlikEntropisi()); };
  const D durumlar[] = {
      {"sıfır bayt", [] { return std::string(); }, true},
      {"çözülemeyen", [] { return std::string(200, 'z'); }, true},
      {"bozuk JSON", [&] { return koru("{\"ajan_id\":"); }, false},
      {"yanlış tür", [&] { return koru(R"({"ajan_id":"a","anahtar":5,"adres":"https://panel.ornek.test"})"); }, false},
      {"boş anahtar",
       [&] { return koru(R"({"ajan_id":"a","anahtar":"","adres":"https://panel.ornek.test","zaman":"2025-03-01T08:15:30Z"})"); },
       false},
  };
  for (const auto& d : durumlar) {
    ASSERT_TRUE(temel::AtomikYaz(KimlikYolu(A), d.icerik(), true)) << d.ad;
    LogYakala log;
    EXPECT_FALSE(KimlikOku(A, k)) << d.ad;
    const auto satirlar = log.Satirlar();
    if (d.log) {
      ASSERT_EQ(satirlar.size(), 1u) << d.ad;
      EXPECT_NE(satirlar[0].find("bulut kimliği okunamadı: "), std::string::npos) << satirlar[0];
      EXPECT_EQ(satirlar[0].find(A.KimlikEntropisi()), std::string::npos) << satirlar[0];
    } else {
      EXPECT_TRUE(satirlar.empty()) << d.ad;
    }
  }
  ASSERT_TRUE(temel::AtomikYaz(KimlikYolu(A), "", true));
  LogYakala log;
  EXPECT_FALSE(KimlikOku(A, k));
  ASSERT_EQ(log.Satirlar().size(), 1u);
  EXPECT_NE(log.Satirlar()[0].find("bulut kimliği okunamadı: boş kimlik dosyası"), std::string::npos);
}

TEST_F(KimlikDosyasi, BosAjanIdOkumadaIncelenmez) {
  auto d = KimlikYaz("", kAnahtar, A.BulutHedefAdresi(), temel::Zaman::Simdi(), A, k);
  ASSERT_TRUE(d);
  EXPECT_TRUE(KimlikOku(A, k));
}

TEST_F(KimlikDosyasi, BaskaEntropiGecersiz) {
  yaz();
  ayar::Ayar B = A;
  B.kimlik_entropi = "baska bir entropi";
  LogYakala log;
  EXPECT_FALSE(KimlikOku(B, k));
  EXPECT_EQ(log.Satirlar().size(), 1u);
  // An empty setting means the built-in text, so the file stays readable.
  B.kimlik_entropi = "";
  EXPECT_TRUE(KimlikOku(B, k));
}

TEST_F(KimlikDosyasi, SifrelemeHatasindaHicbirSeyYazilmaz) {
  Koruma kotu = k;
  kotu.koru = [](std::string_view, std::string_view) -> temel::Sonuc<std::string> {
    return temel::HataVer("sistem reddetti", 13);
  };
  auto d = KimlikYaz("a", kAnahtar, A.BulutHedefAdresi(), temel::Zaman::Simdi(), A, kotu);
  ASSERT_FALSE(d);
  EXPECT_EQ(d.error().Mesaj(), "kimlik şifrelenemedi: sistem reddetti");
  EXPECT_EQ(d.error().Kod(), 13);
  EXPECT_FALSE(temel::VarMi(A.veri_klasoru));
}

TEST_F(KimlikDosyasi, BasarisizYazmaEskiDosyayiKorur) {
  yaz();
  const auto once = temel::DosyaOku(KimlikYolu(A));
  ASSERT_TRUE(once);
  // A folder in the way of the temporary file makes the write fail.
  std::filesystem::create_directories(temel::Yol(KimlikYolu(A) + ".yeni") / "engel");
  auto d = KimlikYaz("ajan-2", std::string(40, 'b'), A.BulutHedefAdresi(), temel::Zaman::Simdi(), A, k);
  EXPECT_FALSE(d);
  EXPECT_EQ(temel::DosyaOku(KimlikYolu(A)).value_or(""), *once);
  EXPECT_EQ(KimlikOku(A, k)->AjanID, "ajan-1");

  // Once the obstacle is gone the next write goes through.
  std::filesystem::remove_all(temel::Yol(KimlikYolu(A) + ".yeni"));
  ASSERT_TRUE(KimlikYaz("ajan-2", std::string(40, 'b'), A.BulutHedefAdresi(), temel::Zaman::Simdi(), A, k));
  EXPECT_EQ(KimlikOku(A, k)->AjanID, "ajan-2");
}

TEST_F(KimlikDosyasi, SilVarOlmayanDaBasarili) {
  EXPECT_TRUE(KimlikSil(A));
  yaz();
  EXPECT_TRUE(KimlikSil(A));
  EXPECT_FALSE(temel::VarMi(KimlikYolu(A)));
  EXPECT_FALSE(KimlikOku(A, k));
  EXPECT_TRUE(KimlikSil(A));
}

TEST(BulutKimlik, JsonHicBirUyeyiAtlamaz) {
  BulutKimlik k;
  EXPECT_EQ(k.Json(), R"({"ajan_id":"","anahtar":"","adres":"","zaman":"0001-01-01T00:00:00Z"})");
  auto geri = KimlikJsonOku(k.Json());
  ASSERT_TRUE(geri);
  EXPECT_TRUE(geri->Zaman.SifirMi());
  EXPECT_FALSE(KimlikJsonOku("[]"));
  EXPECT_FALSE(KimlikJsonOku(R"({"zaman":"dün"})"));
}

}  // namespace
}  // namespace bulut
