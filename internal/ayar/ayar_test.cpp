// Settings: defaults pinned by a golden file, the merge rules of reading, the
// damaged-file cases, validation and the panel address normalisation.
#include <gtest/gtest.h>

#include <filesystem>

#include "ayar/ayar.hpp"
#include "ayar_altin.hpp"
#include "temel/dosya.hpp"
#include "temel/metin.hpp"

using namespace ayar;

namespace {
class AyarDosyasi : public ::testing::Test {
 protected:
  void SetUp() override {
    klasor = temel::YolMetni(std::filesystem::temp_directory_path() /
                             temel::Yol(std::string("kv ayar ü ") +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(temel::Yol(klasor));
    ASSERT_TRUE(temel::KlasorOlustur(klasor, true));
    yol = temel::YolBirlestir(klasor, "ayarlar.json");
  }
  void TearDown() override { std::filesystem::remove_all(temel::Yol(klasor)); }
  temel::Sonuc<Ayar> metinden(std::string_view m) {
    EXPECT_TRUE(temel::AtomikYaz(yol, m, true));
    return Oku(yol);
  }
  std::string klasor, yol;
};
}  // namespace

TEST_F(AyarDosyasi, VarsayilanlarAltinDosyayaBaytBaytEsit) {
  ASSERT_TRUE(Kaydet(Varsayilan(), yol));
  auto metin = temel::DosyaOku(yol);
  ASSERT_TRUE(metin);
  EXPECT_EQ(*metin, kAltinVarsayilan);
  EXPECT_FALSE(temel::VarMi(yol + ".yeni"));
  // The file reads back as exactly the defaults.
  auto geri = Oku(yol);
  ASSERT_TRUE(geri);
  EXPECT_EQ(*geri, Varsayilan());
}

TEST_F(AyarDosyasi, BirlestirmeKurallari) {
  {
    auto a = metinden("{}");
    ASSERT_TRUE(a);
    EXPECT_EQ(*a, Varsayilan());
    EXPECT_EQ(a->izleme.web_haric->size(), 25u);
    EXPECT_EQ(a->eposta.tehlikeli_uzantilar->size(), 22u);
  }
  {
    auto a = metinden(R"({"engel":{"site":["ornek.com"]}})");
    ASSERT_TRUE(a);
    Ayar b = Varsayilan();
    b.engel.site = std::vector<std::string>{"ornek.com"};
    EXPECT_EQ(*a, b);
  }
  {
    auto a = metinden(R"({"izleme":{"web_haric":[]}})");
    ASSERT_TRUE(a);
    ASSERT_TRUE(a->izleme.web_haric.has_value());
    EXPECT_TRUE(a->izleme.web_haric->empty());
  }
  {
    // Case-insensitive keys, null keeps defaults, null list is no list,
    // unknown keys ignored, targets start empty.
    auto a = metinden(R"({"SAKLAMA_GUNU":30,"Izleme":{"OTURUM":false,"usb":null},"eposta":{"tehlikeli_uzantilar":null},
                          "bilinmeyen":{"x":1},"sunucu":null,"hedefler":[{"ad":"yerel"}]})");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->saklama_gunu, 30);
    EXPECT_FALSE(a->izleme.oturum);
    EXPECT_TRUE(a->izleme.usb);
    EXPECT_FALSE(a->eposta.tehlikeli_uzantilar.has_value());
    ASSERT_EQ(a->hedefler.size(), 1u);
    EXPECT_EQ(a->hedefler[0], (Hedef{"yerel", "", "", "", ""}));
  }
  {
    auto a = metinden("null");
    ASSERT_TRUE(a);
    EXPECT_EQ(*a, Varsayilan());
  }
}

TEST_F(AyarDosyasi, BozukDosyalar) {
  for (const char* m : {"\xEF\xBB\xBF{}", R"({"saklama_gunu":"90"})", R"({"saklama_gunu":1.5})", "{", "[]",
                        R"({"izleme":[]})", R"({"engel":{"site":"x"}})", R"({"izleme":{"usb":1}})", "{} {}"}) {
    auto a = metinden(m);
    ASSERT_FALSE(a) << m;
    EXPECT_TRUE(a.error().Mesaj().starts_with("ayar dosyası bozuk: ")) << a.error().Mesaj();
    EXPECT_NE(a.error().Neden(), nullptr);
  }
}

TEST_F(AyarDosyasi, EksikDosyaVarsayilanOkunamayanHataDoner) {
  auto a = Oku(temel::YolBirlestir(klasor, "yok.json"));
  ASSERT_TRUE(a);
  EXPECT_EQ(*a, Varsayilan());
  auto b = Oku(klasor);  // a folder: a read error, returned as it is
  ASSERT_FALSE(b);
  EXPECT_FALSE(b.error().Mesaj().starts_with("ayar dosyası bozuk"));
}

TEST_F(AyarDosyasi, KaydetKacislarVeKlasor) {
  Ayar a = Varsayilan();
  a.kvkk.metin = "<b>Aydınlatma</b> & rıza";
  a.hedefler.push_back({"yerel", "panel", "https://x", "k", ""});
  a.izleme.uygulama_haric = std::vector<std::string>{"oyun.exe"};
  auto derin = temel::YolBirlestir(temel::YolBirlestir(klasor, "alt klasör"), "ayarlar.json");
  ASSERT_TRUE(Kaydet(a, derin));
  auto metin = temel::DosyaOku(derin).value();
  EXPECT_NE(metin.find(R"("metin": "\u003cb\u003eAydınlatma\u003c/b\u003e \u0026 rıza")"), std::string::npos);
  EXPECT_NE(metin.find("\"hedefler\": [\n    {\n      \"ad\": \"yerel\""), std::string::npos);
  EXPECT_EQ(metin.find("sunucu_sertifika_parmak_izi"), std::string::npos);
  EXPECT_EQ(Oku(derin).value(), a);
  // A failed write leaves the old file as it was.
  ASSERT_TRUE(temel::KlasorOlustur(derin + ".yeni", false));
  Ayar b = a;
  b.saklama_gunu = 1;
  EXPECT_FALSE(Kaydet(b, derin));
  EXPECT_EQ(temel::DosyaOku(derin).value(), metin);
}

TEST(Ayar, Dogrulama) {
  struct {
    void (*degistir)(Ayar&);
    const char* hata;
  } tablo[] = {
      {[](Ayar&) {}, ""},
      {[](Ayar& a) { a.engel.usb = ""; a.mudahale.mod = ""; }, ""},
      {[](Ayar& a) { a.engel.usb = "salt_okunur"; a.mudahale.mod = "otomatik"; }, ""},
      {[](Ayar& a) { a.veri_klasoru.clear(); a.engel.usb = "x"; }, "veri klasörü boş"},
      {[](Ayar& a) { a.engel.usb = "Engelle"; }, "geçersiz USB modu: Engelle"},
      {[](Ayar& a) { a.mudahale.mod = "SOR"; }, "geçersiz müdahale modu: SOR"},
  };
  for (auto& t : tablo) {
    Ayar a = Varsayilan();
    t.degistir(a);
    auto r = Dogrula(a);
    if (std::string(t.hata).empty())
      EXPECT_TRUE(r);
    else
      EXPECT_EQ(r.error().Mesaj(), t.hata);
  }
}

TEST(Ayar, BulutHedefAdresi) {
  struct {
    const char* girdi;
    const char* beklenen;
  } tablo[] = {
      {"  https://panel.ornek.com.tr//  ", "https://panel.ornek.com.tr"},
      {"/", "https://panel.kestrovane.com"},
      {"", "https://panel.kestrovane.com"},
      {"https://h:8443/yol/", "https://h:8443/yol"},
  };
  for (auto& t : tablo) {
    Ayar a;
    a.bulut_adres = t.girdi;
    EXPECT_EQ(a.BulutHedefAdresi(), t.beklenen) << t.girdi;
  }
  Ayar a;
  EXPECT_EQ(a.KimlikEntropisi(), "Morvaleth Sentry vault seal mk 007");
}

TEST(Ayar, VarsayilanListelerBagimsiz) {
  Ayar a = Varsayilan(), b = Varsayilan();
  a.izleme.web_haric->push_back("x");
  EXPECT_EQ(b.izleme.web_haric->size(), 25u);
  EXPECT_EQ(b.izleme.web_haric->at(21), "in-addr.arpa");
  for (int i = 0; i < 21; ++i) {
    const auto& d = b.izleme.web_haric->at(static_cast<size_t>(i));
    EXPECT_EQ(std::count(d.begin(), d.end(), '.'), 1) << d;  // registrable: two labels
    EXPECT_EQ(d, temel::KucukHarf(d));
  }
}
