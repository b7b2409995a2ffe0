// The agent's run with its seams replaced: enrollment with and without a
// stored identity, the retry delays, cancellation at each stage, the event
// worker and the wind-down, and the maintenance loop.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <mutex>
#include <thread>

#include "istemci/ajan.hpp"
#include "temel/dosya.hpp"
#include "temel/log.hpp"

using namespace std::chrono_literals;
using namespace istemci;

namespace {

struct LogYakala {
  LogYakala() {
    temel::LogDinleyici([this](const std::string& s) {
      std::lock_guard k(mu);
      satirlar.push_back(s.substr(20));  // without the date and time
    });
  }
  ~LogYakala() { temel::LogDinleyici(nullptr); }
  std::vector<std::string> al() {
    std::lock_guard k(mu);
    return satirlar;
  }
  size_t say(std::string_view parca) {
    size_t n = 0;
    for (auto& s : al()) n += s.find(parca) != std::string::npos;
    return n;
  }
  std::mutex mu;
  std::vector<std::string> satirlar;
};

// A collector that sends its events at once and then waits for its end.
class Uretici : public izleme::Toplayici {
 public:
  Uretici(int adet, std::atomic<int>& baslayan) : adet_(adet), baslayan_(baslayan) {}
  std::string Ad() const override { return "deneme"; }
  void Calis(const temel::Baglam& b, izleme::Olaylar& ch) override {
    ++baslayan_;
    for (int i = 0; i < adet_; ++i) {
      auto o = izleme::yeniOlay("pc", "istemci_uygulama", "");
      o.Ham["sira"] = std::to_string(i);
      if (!izleme::gonder(b, ch, std::move(o))) return;
    }
    while (temel::uyu(b, 1h)) {
    }
  }

 private:
  int adet_;
  std::atomic<int>& baslayan_;
};

class AjanTest : public ::testing::Test {
 protected:
  void SetUp() override {
    klasor = temel::YolMetni(std::filesystem::temp_directory_path() /
                             temel::Yol(std::string("kv ajan ") +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(temel::Yol(klasor));
    A = ayar::Varsayilan();
    A.veri_klasoru = temel::YolBirlestir(klasor, "veri");
    A.bulut_adres = "https://127.0.0.1:1";  // nothing listens: delivery fails quietly
    A.sunucu = "deneme-pc";
    araclar.parmakIzi = [] { return temel::Sonuc<std::string>("0123456789abcdef0123456789abcdef"); };
    araclar.toplayicilar = [this](std::string_view, const ayar::Ayar&) {
      izleme::ToplayiciListesi l;
      l.push_back(std::make_unique<Uretici>(uretilecek, baslayan));
      return l;
    };
  }
  void TearDown() override { std::filesystem::remove_all(temel::Yol(klasor)); }

  static bulut::BulutKimlik kimlik() { return {"ajan-7", std::string(40, 'k'), "https://127.0.0.1:1", {}}; }

  std::string klasor;
  ayar::Ayar A;
  Araclar araclar;
  std::atomic<int> baslayan = 0;
  int uretilecek = 0;
};

}  // namespace

TEST_F(AjanTest, KayitliKimlikleIstekYapmadanBaglanir) {
  LogYakala log;
  std::atomic<int> tanit = 0;
  araclar.kimlikOku = [](const ayar::Ayar&) { return std::optional<bulut::BulutKimlik>(kimlik()); };
  araclar.tanit = [&](auto&&...) -> temel::Sonuc<bulut::BulutKimlik> {
    ++tanit;
    return temel::HataVer("çağrılmamalıydı");
  };
  uretilecek = 3;
  auto ajan = Ajan::Yeni("1.0.9", A, araclar);
  ASSERT_TRUE(ajan) << ajan.error().Mesaj();
  EXPECT_EQ((*ajan)->PcAdi(), "deneme-pc");
  temel::Baglam b = temel::Baglam().Turet();
  std::thread t([&] { EXPECT_TRUE((*ajan)->Calistir(b)); });
  for (int i = 0; i < 400 && (*ajan)->Depo().SonNo() < 3; ++i) std::this_thread::sleep_for(5ms);
  b.Iptal();
  t.join();
  EXPECT_EQ(tanit, 0);
  EXPECT_EQ(baslayan, 1);
  EXPECT_EQ((*ajan)->Depo().SonNo(), 3u);
  EXPECT_EQ(log.say("bulut panele bağlı: https://127.0.0.1:1 (ajan ajan-7), Client ID KV-"), 1u);
  EXPECT_EQ(log.say("izleme: 1 toplayıcı başlatılıyor"), 1u);
}

TEST_F(AjanTest, PanelYokkenGecikmelerBuyurVeHicbirSeyToplanmaz) {
  LogYakala log;
  std::vector<std::chrono::nanoseconds> beklemeler;
  temel::Baglam b = temel::Baglam().Turet();
  araclar.kimlikOku = [](const ayar::Ayar&) { return std::optional<bulut::BulutKimlik>(); };
  std::vector<bool> sureliMi;
  araclar.tanit = [&](const temel::Baglam& d, auto&&...) -> temel::Sonuc<bulut::BulutKimlik> {
    sureliMi.push_back(d.SonAn().has_value());
    return temel::HataVer("https://x adresine ulaşılamadı: bağlantı reddedildi");
  };
  araclar.uyu = [&](const temel::Baglam&, std::chrono::nanoseconds d) {
    beklemeler.push_back(d);
    if (beklemeler.size() == 7) b.Iptal();
    return beklemeler.size() < 7;
  };
  auto ajan = Ajan::Yeni("1.0.9", A, araclar);
  ASSERT_TRUE(ajan);
  auto r = (*ajan)->Calistir(b);
  ASSERT_FALSE(r);
  EXPECT_TRUE(r.error().IptalMi());
  using std::chrono::minutes;
  EXPECT_EQ(beklemeler, (std::vector<std::chrono::nanoseconds>{1min, 2min, 4min, 8min, 16min, 30min, 30min}));
  EXPECT_EQ(sureliMi, std::vector<bool>(7, true)) << "every attempt has its own limit";
  const char* beklenen[] = {"1m0s", "2m0s", "4m0s", "8m0s", "16m0s", "30m0s", "30m0s"};
  auto satirlar = log.al();
  ASSERT_EQ(satirlar.size(), 7u);
  for (size_t i = 0; i < 7; ++i)
    EXPECT_EQ(satirlar[i], std::string("bulut panele kayıt: https://x adresine ulaşılamadı: bağlantı reddedildi; ") +
                               beklenen[i] + " sonra yeniden denenecek\n");
  EXPECT_EQ(baslayan, 0);
  EXPECT_EQ((*ajan)->Depo().SonNo(), 0u);
}

TEST_F(AjanTest, KayitSirasindaIptalAnindaDoner) {
  temel::Baglam b = temel::Baglam().Turet();
  araclar.kimlikOku = [](const ayar::Ayar&) { return std::optional<bulut::BulutKimlik>(); };
  araclar.tanit = [&](const temel::Baglam& d, auto&&...) -> temel::Sonuc<bulut::BulutKimlik> {
    b.Iptal();  // the run ends while the attempt is under way
    return temel::HataVer(d.Sebep());
  };
  auto ajan = Ajan::Yeni("1.0.9", A, araclar);
  ASSERT_TRUE(ajan);
  auto r = (*ajan)->Calistir(b);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().Mesaj(), "bağlam iptal edildi");
  EXPECT_EQ(baslayan, 0);
}

TEST_F(AjanTest, DururkenKanaldakiOlaylarDaYazilir) {
  araclar.kimlikOku = [](const ayar::Ayar&) { return std::optional<bulut::BulutKimlik>(kimlik()); };
  uretilecek = 200;
  auto ajan = Ajan::Yeni("1.0.9", A, araclar);
  ASSERT_TRUE(ajan);
  temel::Baglam b = temel::Baglam().Turet();
  // Cancelled as soon as every event has been handed over, most of them
  // still waiting in the channel: none of them may be lost.
  std::thread t([&] { EXPECT_TRUE((*ajan)->Calistir(b)); });
  while ((*ajan)->Kanal().Boyut() + (*ajan)->Depo().SonNo() < 200) std::this_thread::sleep_for(1ms);
  b.Iptal();
  t.join();
  EXPECT_EQ((*ajan)->Depo().SonNo(), 200u);
  auto k = (*ajan)->Depo().Oku(0, 500).value();
  ASSERT_EQ(k.size(), 200u);
  for (size_t i = 0; i < k.size(); ++i) EXPECT_EQ(k[i].Olay.Ham.at("sira"), std::to_string(i)) << "channel order";
}

TEST_F(AjanTest, BakimDongusu) {
  LogYakala log;
  int tur = 0;
  temel::Baglam b = temel::Baglam().Turet();
  std::vector<std::chrono::nanoseconds> beklemeler;
  araclar.uyu = [&](const temel::Baglam&, std::chrono::nanoseconds d) {
    beklemeler.push_back(d);
    return ++tur <= 2;
  };
  // Two old day files and the newest one; only the old ones may go.
  auto kayitlar = temel::YolBirlestir(A.veri_klasoru, "kayitlar");
  for (int saklama : {0, -3, 1}) {
    std::filesystem::remove_all(temel::Yol(A.veri_klasoru));
    A.saklama_gunu = saklama;
    auto ajan = Ajan::Yeni("1.0.9", A, araclar);
    ASSERT_TRUE(ajan);
    for (const char* gun : {"2001-01-01", "2001-01-02"})
      ASSERT_TRUE(temel::AtomikYaz(temel::YolBirlestir(kayitlar, std::string("kayit-") + gun + ".jsonl"), "", true));
    ASSERT_TRUE((*ajan)->Depo().Ekle({izleme::yeniOlay("pc", "istemci_uygulama", "")}));
    tur = 0;
    beklemeler.clear();
    (*ajan)->bakimDongusu(b);
    EXPECT_EQ(beklemeler, (std::vector<std::chrono::nanoseconds>(3, 6h)));
    auto dosyalar = kayit::Depo::dosyalar(kayitlar).value();
    EXPECT_EQ(dosyalar.size(), saklama < 1 ? 3u : 1u) << saklama;
    EXPECT_EQ(log.say("eski yerel kayıt dosyası silindi"), saklama < 1 ? 0u : 1u);
    EXPECT_EQ(log.say("2 eski yerel kayıt dosyası silindi"), saklama < 1 ? 0u : 1u);
  }
}

TEST_F(AjanTest, ParmakIziYoksaBosKimlik) {
  LogYakala log;
  araclar.parmakIzi = [] { return temel::Sonuc<std::string>(std::unexpected(temel::Hata("MachineGuid boş"))); };
  auto ajan = Ajan::Yeni("1.0.9", A, araclar);
  ASSERT_TRUE(ajan);
  EXPECT_EQ((*ajan)->SunucuKimligi(), "");
  EXPECT_EQ(log.say("makine kimliği okunamadı: MachineGuid boş"), 1u);
}

TEST_F(AjanTest, VeriKlasoruOlusturulamazsaHata) {
  ASSERT_TRUE(temel::KlasorOlustur(klasor, false));
  ASSERT_TRUE(temel::AtomikYaz(temel::YolBirlestir(klasor, "dosya"), "x", false));
  A.veri_klasoru = temel::YolBirlestir(klasor, "dosya");
  EXPECT_FALSE(Ajan::Yeni("1.0.9", A, araclar));
}
