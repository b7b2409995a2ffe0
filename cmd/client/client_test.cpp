// The real binary: usage, options, settings loading, the default settings
// file and the log set-up, observed through status, output and files.
#include <gtest/gtest.h>

#include <filesystem>

#include "temel/dosya.hpp"
#include "temel/sistem.hpp"
#include "temel/surec.hpp"

namespace {

std::string clientYolu() {
  auto exe = temel::CalistirilabilirYolu().value();
  auto klasor = temel::YolMetni(temel::Yol(exe).parent_path());
  return temel::YolBirlestir(klasor, temel::Yol(exe).extension() == ".exe" ? "client.exe" : "client");
}

temel::SurecSonucu calistir(const std::vector<std::string>& a) {
  auto r = temel::SurecCalistir(clientYolu(), a);
  EXPECT_TRUE(r) << r.error().Mesaj();
  return r ? *r : temel::SurecSonucu{};
}

class Ikili : public ::testing::Test {
 protected:
  void SetUp() override {
    klasor = temel::YolMetni(std::filesystem::temp_directory_path() /
                             temel::Yol(std::string("kv client çalışma ") +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(temel::Yol(klasor));
    ASSERT_TRUE(temel::KlasorOlustur(klasor, false));
    veri = temel::YolBirlestir(klasor, "veri klasörü");
    ayarYolu = temel::YolBirlestir(klasor, "ayarlar dosyası.json");
  }
  void TearDown() override { std::filesystem::remove_all(temel::Yol(klasor)); }
  void ayarYaz(const std::string& ek) {
    std::string v = veri;
    std::string kacis;
    for (char c : v) {
      if (c == '\\') kacis += '\\';
      kacis += c;
    }
    ASSERT_TRUE(temel::AtomikYaz(ayarYolu, "{\"veri_klasoru\":\"" + kacis + "\"" + ek + "}", false));
  }
  std::string klasor, veri, ayarYolu;
};

}  // namespace

TEST(IkiliKullanim, KomutsuzVeBilinmeyenKomut) {
  for (std::vector<std::string> a : {std::vector<std::string>{}, {"Kur"}, {"yardim"}}) {
    auto r = calistir(a);
    EXPECT_EQ(r.cikis, 2);
    EXPECT_NE(r.cikti.find("Kestrovane Client 1.0.9\n"), std::string::npos) << r.cikti;
    EXPECT_NE(r.cikti.find("Komutlar: kur, kaldir, calistir, hizmet, eslestir, buluta-bagla, lisans, ayar-olustur\n"),
              std::string::npos);
    EXPECT_NE(r.cikti.find("Ayrıntı için: client <komut> -h\n"), std::string::npos);
  }
}

TEST(IkiliKullanim, SecenekListesiVeHatalar) {
  for (const char* h : {"-h", "-help", "--help", "--h"}) {
    auto r = calistir({"calistir", h});
    EXPECT_EQ(r.cikis, 0) << h;
    for (const char* s : {"-ayar", "ayar dosyası", "ayarlar.json", "-yenile", "-ini", "-kutu",
                          "buluta-bagla: mevcut kimliği silip yeniden kayıt ol"})
      EXPECT_NE(r.cikti.find(s), std::string::npos) << s;
  }
  for (std::vector<std::string> a : {std::vector<std::string>{"lisans", "-x"}, {"calistir", "-ayar"},
                                     {"calistir", "-yenile=belki"}, {"calistir", "---ayar=x"}}) {
    auto r = calistir(a);
    EXPECT_EQ(r.cikis, 2) << a[1];
    EXPECT_NE(r.cikti.find("-kutu"), std::string::npos) << "option list printed";
  }
}

TEST(IkiliKullanim, HenuzGelmeyenKomutlarTurkceHataIleBiter) {
  for (const char* k : {"kur", "eslestir", "buluta-bagla", "lisans"}) {
    auto r = calistir({k, "-ayar", "yok.json"});
    EXPECT_EQ(r.cikis, 1) << k;
    EXPECT_NE(r.cikti.find("henüz"), std::string::npos) << r.cikti;
  }
  auto r = calistir({"kaldir"});
  EXPECT_EQ(r.cikis, 1);
  EXPECT_NE(r.cikti.find("hizmet kaldırılamadı: "), std::string::npos);
}

TEST_F(Ikili, AyarOlusturVeVarOlanDosya) {
  auto r = calistir({"ayar-olustur", "-ayar", ayarYolu});
  EXPECT_EQ(r.cikis, 0);
  EXPECT_EQ(r.cikti, "Ayar dosyası oluşturuldu: " + ayarYolu + "\n");
  auto ilk = temel::DosyaOku(ayarYolu).value();
  EXPECT_TRUE(ilk.starts_with("{\n  \"sunucu\": \"\",\n  \"ayar_surum\": 0,"));
  ASSERT_TRUE(temel::AtomikYaz(ayarYolu, "{\"elle\":true}", false));
  r = calistir({"ayar-olustur", "--ayar=" + ayarYolu});
  EXPECT_EQ(r.cikis, 0);
  EXPECT_EQ(r.cikti, "Ayar dosyası zaten var: " + ayarYolu + "\n");
  EXPECT_EQ(temel::DosyaOku(ayarYolu).value(), "{\"elle\":true}");
}

TEST_F(Ikili, BozukVeGecersizAyarlar) {
  ASSERT_TRUE(temel::AtomikYaz(ayarYolu, "\xEF\xBB\xBF{}", false));
  auto r = calistir({"calistir", "-ayar", ayarYolu});
  EXPECT_EQ(r.cikis, 1);
  EXPECT_NE(r.cikti.find("ayar dosyası (" + ayarYolu + "): ayar dosyası bozuk: "), std::string::npos) << r.cikti;
  // A damaged file ends a service start before the log file exists.
  r = calistir({"hizmet", "-ayar", ayarYolu});
  EXPECT_EQ(r.cikis, 1);
  EXPECT_NE(r.cikti.find("ayar dosyası ("), std::string::npos);
  ayarYaz(",\"engel\":{\"usb\":\"Engelle\"}");
  r = calistir({"calistir", "-ayar", ayarYolu, "-yenile"});
  EXPECT_EQ(r.cikis, 1);
  EXPECT_NE(r.cikti.find("ayar hatası: geçersiz USB modu: Engelle"), std::string::npos) << r.cikti;
  // Log line prefix: local date and time.
  ASSERT_GE(r.cikti.size(), 20u);
  EXPECT_EQ(r.cikti[4], '/');
  EXPECT_EQ(r.cikti[19], ' ');
}

TEST_F(Ikili, LogDosyasiIkiMiBKurali) {
  ayarYaz("");
  auto log = temel::YolBirlestir(veri, "ajan.log");
  ASSERT_TRUE(temel::KlasorOlustur(veri, false));
  const std::string afis = "==== Kestrovane Client 1.0.9 başladı (hizmet=true) ====\n";
  for (uint64_t boyut : {uint64_t{2097152}, uint64_t{2097153}}) {
    ASSERT_TRUE(temel::AtomikYaz(log, std::string(boyut, 'x'), false));
    // The service start fails outside the service manager; its line goes to
    // the log file only, not to standard error.
    auto r = calistir({"hizmet", "-ayar", ayarYolu, "-yenile", "-ini", "x.ini"});
    EXPECT_EQ(r.cikis, 1);
    EXPECT_EQ(r.cikti, "");
    auto icerik = temel::DosyaOku(log).value();
    auto afisYeri = icerik.find(afis);
    ASSERT_NE(afisYeri, std::string::npos);
    if (boyut == 2097152) {
      EXPECT_EQ(afisYeri, 2097152u + 20u) << "kept: the banner follows the old content";
      EXPECT_EQ(icerik.substr(0, 3), "xxx");
    } else {
      EXPECT_EQ(afisYeri, 20u) << "emptied before the banner";
    }
    EXPECT_NE(icerik.find(" hizmet: "), std::string::npos);
  }
}
