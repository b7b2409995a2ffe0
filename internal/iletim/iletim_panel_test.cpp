// Delivery under faults against the real test panel over HTTPS: the loop
// runs in its own thread, scenario after scenario, restarted between them,
// while the panel fails in every way a target can. At the end the panel must
// hold the whole journal in number order without a gap, byte for byte, each
// repeat explained by a lost acknowledgement or a lost state file, and the
// chain must verify. The waits do not really wait.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <thread>

#include "destek.hpp"
#include "iletim/iletim.hpp"
#include "kayit/depo.hpp"
#include "temel/dosya.hpp"
#include "temel/log.hpp"

namespace iletim {
namespace {

using namespace std::chrono_literals;

constexpr const char* anahtar = "iletim-test-anahtari-0123456789abcdef";
constexpr const char* makine = "PC-TEST";

std::vector<olay::Olay> olaylar(size_t adet, size_t bas) {
  std::vector<olay::Olay> v;
  v.reserve(adet);
  for (size_t i = 0; i < adet; ++i) {
    auto o = olay::Yeni(makine, olay::Uygulama, "ayşe");
    o.Program = "uygulama" + std::to_string(bas + i) + ".exe";
    o.Yol = "C:\\Program Files\\Şirket <deneme>\\" + o.Program;
    o.Ham["pid"] = std::to_string(4000 + bas + i);
    o.Ham["komut"] = "\"" + o.Yol + "\" --bayrak & \t sekme";
    v.push_back(std::move(o));
  }
  return v;
}

// Which repeats a scenario may cause: none, those of the first batch it
// sends (its acknowledgement may be lost), or everything already delivered
// (the state file is gone).
enum class Tekrar { Yok, IlkParti, Hepsi };

struct Kosu {
  std::vector<std::chrono::nanoseconds> bekleyisler;
  std::vector<std::string> log;
};

class Guvenilirlik : public ::testing::Test {
 protected:
  void SetUp() override {
    panel = testdestek::YeniPanel();
    ASSERT_TRUE(panel.Gecerli()) << panel.Hata();
    ASSERT_TRUE(panel.AnahtarAyarla(anahtar));
    const auto* t = ::testing::UnitTest::GetInstance()->current_test_info();
    kok = std::filesystem::temp_directory_path() /
          ("kv-iletim-" + std::string(t->name()) + "-" +
           std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    std::filesystem::create_directories(kok);
    auto d = kayit::Depo::Ac(temel::YolBirlestir(klasor(), "kayitlar"));
    ASSERT_TRUE(d) << d.error().Mesaj();
    depo = std::move(*d);
    temel::LogDinleyici([this](const std::string& s) {
      std::lock_guard k(logMu);
      logSatirlari.push_back(s);
    });
  }
  void TearDown() override {
    temel::LogDinleyici(nullptr);
    if (depo) (void)depo->Kapat();
    std::error_code ec;
    std::filesystem::remove_all(kok, ec);
  }

  std::string klasor() const { return temel::YolMetni(kok); }
  std::string durumYolu() const { return temel::YolBirlestir(klasor(), "iletim-bulut.json"); }

  void kayitEkle(size_t adet) {
    for (size_t yapilan = 0; yapilan < adet;) {
      size_t n = std::min<size_t>(250, adet - yapilan);
      auto r = depo->Ekle(olaylar(n, depo->SonNo() + 1));
      ASSERT_TRUE(r) << r.error().Mesaj();
      yapilan += n;
    }
  }

  ayar::Hedef hedef() const { return ayar::Hedef{"bulut", "panel", panel.adres + "/", anahtar, panel.pin}; }

  // A fresh forwarder (a restart) running its loop in a thread. The loop is
  // ended at its first idle wait (all delivered) or, with hataSiniri, at
  // that many error waits. The scope's deadline only guards against a hang.
  Kosu calistir(ayar::Hedef h, std::chrono::milliseconds toplamSure = 5s, int hataSiniri = 0) {
    {
      std::lock_guard k(logMu);
      logSatirlari.clear();
    }
    auto bekleyisler = std::make_shared<std::vector<std::chrono::nanoseconds>>();
    Secenekler s;
    s.toplamSure = toplamSure;
    s.uyu = [bekleyisler, hataSiniri](const temel::Baglam& b, std::chrono::nanoseconds d) {
      bekleyisler->push_back(d);
      const auto hatalar = std::count_if(bekleyisler->begin(), bekleyisler->end(),
                                         [](auto x) { return x != BosBekleme; });
      if (d == BosBekleme || (hataSiniri > 0 && hatalar >= hataSiniri)) {
        b.Iptal();
        return false;
      }
      return b.Bekle(1ms);
    };
    auto g = Gonderici::Yeni(makine, *depo, klasor(), std::move(h), std::move(s));
    EXPECT_TRUE(g);
    gonderici = std::move(*g);
    temel::Baglam b = temel::Baglam().Sureli(120s);
    std::thread t([&] { gonderici->Calistir(b); });
    t.join();
    EXPECT_FALSE(b.Sebep().Iceriyor("bağlam süresi doldu")) << "döngü bitmedi";
    Kosu k;
    k.bekleyisler = *bekleyisler;
    std::lock_guard l(logMu);
    for (auto satir : logSatirlari) {
      satir = satir.substr(std::min<size_t>(20, satir.size()));
      while (!satir.empty() && satir.back() == '\n') satir.pop_back();
      k.log.push_back(satir);
    }
    return k;
  }

  std::vector<testdestek::Kayit> kayitlar() {
    auto k = panel.Kayitlar();
    EXPECT_TRUE(k) << k.error().Mesaj();
    return k ? *k : std::vector<testdestek::Kayit>{};
  }

  testdestek::Panel panel;
  std::filesystem::path kok;
  std::unique_ptr<kayit::Depo> depo;
  std::unique_ptr<Gonderici> gonderici;
  std::mutex logMu;
  std::vector<std::string> logSatirlari;
};

bool icerir(const std::vector<std::string>& satirlar, const std::string& parca) {
  for (const auto& s : satirlar)
    if (s.find(parca) != std::string::npos) return true;
  return false;
}

std::string satirlarMetni(const std::vector<std::string>& v) {
  std::string s;
  for (const auto& x : v) s += x + "\n";
  return s;
}

TEST_F(Guvenilirlik, ArizalarAltindaSirasizlikVeBoslukYok) {
  kayitEkle(2000);

  struct Senaryo {
    std::string ad;
    std::vector<testdestek::Ariza> arizalar;
    Tekrar tekrar = Tekrar::Yok;
    // Must appear in the log; "{F}", "{L}" stand for the first batch's
    // first and last numbers.
    std::string logParcasi;
    std::vector<std::chrono::seconds> ilkBekleyisler;  // the waits before the delivery went through
    enum { Normal, YanlisAdres, YanlisPin, DurumBozuk, DurumYok } tur = Normal;
    std::chrono::milliseconds toplamSure = 5s;
  };
  const std::string yol(KayitYolu);
  auto ariza = [&](std::string tur) {
    testdestek::Ariza a;
    a.yol = yol;
    a.tur = std::move(tur);
    return a;
  };
  std::vector<Senaryo> senaryolar;
  senaryolar.push_back({"arızasız", {}, Tekrar::Yok, "", {}});
  {
    auto a = ariza("durum");
    a.adet = 3;
    a.durum = 500;
    a.govde = "  iç hata\n";
    senaryolar.push_back({"500 patlaması", {a}, Tekrar::Yok, "hedef 500 döndü: iç hata; ", {5s, 10s, 20s}});
  }
  senaryolar.push_back({"durum dosyası bozuk", {}, Tekrar::Hepsi, "", {}, Senaryo::DurumBozuk});
  senaryolar.push_back({"durum dosyası yok", {}, Tekrar::Hepsi, "", {}, Senaryo::DurumYok});
  senaryolar.push_back({"yanıt ortasında kopma", {ariza("kopar")}, Tekrar::Yok, "iletim (bulut): ", {5s}});
  {
    auto a = ariza("kopar");
    a.sakla = true;
    senaryolar.push_back({"saklandıktan sonra kopma", {a}, Tekrar::IlkParti, "iletim (bulut): ", {5s}});
  }
  senaryolar.push_back(
      {"json olmayan yanıt", {ariza("json_degil")}, Tekrar::Yok, "hedef yanıtı okunamadı: ", {5s}});
  {
    auto a = ariza("json_degil");
    a.sakla = true;
    senaryolar.push_back({"saklanıp json olmayan yanıt", {a}, Tekrar::IlkParti, "hedef yanıtı okunamadı: ", {5s}});
  }
  for (auto [kip, parca] : {std::pair<const char*, const char*>{"alt", "hedef beklenmeyen son_no döndü: {F-1} (gönderilen {F}–{L})"},
                            {"ust", "hedef beklenmeyen son_no döndü: {L+1} (gönderilen {F}–{L})"},
                            {"yok", "hedef beklenmeyen son_no döndü: 0 (gönderilen {F}–{L})"}}) {
    auto a = ariza("son_no");
    a.sonNo = kip;
    senaryolar.push_back({std::string("son_no ") + kip, {a}, Tekrar::IlkParti, parca, {5s}});
  }
  {
    auto a = ariza("son_no");
    a.sonNo = "kismi";
    a.k = 10;
    senaryolar.push_back({"kısmi onay", {a}, Tekrar::IlkParti, "", {}});
  }
  senaryolar.push_back({"yanlış sertifika", {}, Tekrar::Yok, std::string(PinUyusmazMetni), {}, Senaryo::YanlisAdres});
  senaryolar.push_back({"yanlış pin", {}, Tekrar::Yok, std::string(PinUyusmazMetni), {}, Senaryo::YanlisPin});
  {
    auto a = ariza("durum");
    a.adet = 2;
    a.durum = 503;
    a.govde = "";
    senaryolar.push_back({"kurtarma sonrası yine 503", {a}, Tekrar::Yok, "hedef 503 döndü: ; ", {5s, 10s}});
  }
  // Last: the late reply's batch is stored after the forwarder gave up on
  // it, so its repeat may arrive at any later moment.
  {
    auto a = ariza("gecikme");
    a.gecikmeMs = 4000;
    Senaryo s{"süreyi aşan yanıt", {a}, Tekrar::IlkParti, "istek zaman aşımına uğradı; 5s sonra", {5s}};
    s.toplamSure = 1500ms;
    senaryolar.push_back(s);
  }

  // Each scenario talks to a panel instance of its own, so what arrived
  // during it is read back alone; the arrivals of all of them in scenario
  // order are what one panel would hold.
  std::set<uint64_t> tekrarIzni;
  std::vector<testdestek::Kayit> tumu;
  for (const auto& s : senaryolar) {
    SCOPED_TRACE(s.ad);
    const uint64_t onceki = gonderici ? gonderici->IletilenNo() : 0;
    panel = testdestek::YeniPanel();
    ASSERT_TRUE(panel.Gecerli()) << panel.Hata();
    ASSERT_TRUE(panel.AnahtarAyarla(anahtar));
    kayitEkle(40);
    for (const auto& a : s.arizalar) ASSERT_TRUE(panel.ArizaEkle(a));
    if (s.tur == Senaryo::DurumBozuk) {
      ASSERT_TRUE(temel::AtomikYaz(durumYolu(), "{\"iletilen_no\":", true));
    }
    if (s.tur == Senaryo::DurumYok) {
      ASSERT_TRUE(temel::DosyaSil(durumYolu()));
    }
    const uint64_t basla = (s.tur == Senaryo::DurumBozuk || s.tur == Senaryo::DurumYok) ? 0 : onceki;
    const uint64_t F = basla + 1, L = std::min<uint64_t>(basla + PartiSiniri, depo->SonNo());
    if (s.tekrar == Tekrar::IlkParti)
      for (uint64_t n = F; n <= L; ++n) tekrarIzni.insert(n);
    if (s.tekrar == Tekrar::Hepsi)
      for (uint64_t n = 1; n <= onceki; ++n) tekrarIzni.insert(n);

    std::string parca = s.logParcasi;
    for (auto [ad, deger] : {std::pair<std::string, uint64_t>{"{F-1}", F - 1}, {"{L+1}", L + 1}, {"{F}", F}, {"{L}", L}})
      if (auto p = parca.find(ad); p != std::string::npos) parca.replace(p, ad.size(), std::to_string(deger));

    if (s.tur == Senaryo::YanlisAdres || s.tur == Senaryo::YanlisPin) {
      auto h = hedef();
      if (s.tur == Senaryo::YanlisAdres) h.adres = panel.yanlisAdres;
      else h.sunucu_sertifika_parmak_izi = panel.yanlisPin;
      auto k = calistir(h, s.toplamSure, 3);
      ASSERT_EQ(k.log.size(), 3u) << satirlarMetni(k.log);
      for (const auto& satir : k.log) EXPECT_NE(satir.find(parca), std::string::npos) << satir;
      EXPECT_EQ(gonderici->IletilenNo(), onceki);
      EXPECT_EQ(gonderici->Durumu().sonHata.find(parca) != std::string::npos, true);
      auto ist = panel.Istekler();
      ASSERT_TRUE(ist);
      EXPECT_TRUE(ist->yanlisIstekler.empty()) << "reddedilen sunucuya istek gitti";
      EXPECT_TRUE(kayitlar().empty());
      EXPECT_EQ(temel::DosyaOku(durumYolu()).value_or("?"), "{\"iletilen_no\":" + std::to_string(onceki) + "}");
      continue;
    }

    auto k = calistir(hedef(), s.toplamSure);
    EXPECT_EQ(gonderici->IletilenNo(), depo->SonNo()) << satirlarMetni(k.log);
    EXPECT_EQ(temel::DosyaOku(durumYolu()).value_or("?"),
              "{\"iletilen_no\":" + std::to_string(depo->SonNo()) + "}");
    EXPECT_FALSE(temel::VarMi(durumYolu() + ".yeni"));
    EXPECT_EQ(gonderici->Durumu().sonHata, "");
    // Error waits only before the first success, then batches back to
    // back, and the idle wait that ended the run.
    std::vector<std::chrono::nanoseconds> beklenen(s.ilkBekleyisler.begin(), s.ilkBekleyisler.end());
    beklenen.push_back(BosBekleme);
    EXPECT_EQ(k.bekleyisler, beklenen) << satirlarMetni(k.log);
    EXPECT_EQ(k.log.size(), s.ilkBekleyisler.size()) << satirlarMetni(k.log);
    if (!parca.empty()) {
      EXPECT_TRUE(icerir(k.log, parca)) << parca << "\n" << satirlarMetni(k.log);
    }

    // The restarted forwarder went on right after the stored number.
    auto gelen = kayitlar();
    ASSERT_FALSE(gelen.empty());
    EXPECT_EQ(gelen.front().no, F);
    if (s.tur == Senaryo::Normal && s.arizalar.empty()) {
      EXPECT_EQ(gelen.size(), depo->SonNo() - onceki);
    }
    tumu.insert(tumu.end(), gelen.begin(), gelen.end());
  }

  // What the panel holds, against the journal itself.
  auto hepsi = depo->Oku(0, 1 << 30);
  ASSERT_TRUE(hepsi);
  ASSERT_EQ(hepsi->size(), depo->SonNo());
  std::vector<std::string> sirali;
  std::map<uint64_t, int> adet;
  for (const auto& r : tumu) {
    EXPECT_EQ(r.sunucu, makine);
    ASSERT_GE(r.no, 1u);
    ASSERT_LE(r.no, hepsi->size());
    EXPECT_EQ(r.ham, (*hepsi)[r.no - 1].Satir) << "kayıt " << r.no << " bayt bayt aynı değil";
    if (++adet[r.no] == 1) {
      ASSERT_EQ(r.no, sirali.size() + 1) << "sıra bozuk ya da boşluk var";
      sirali.push_back(r.ham);
    } else {
      EXPECT_TRUE(tekrarIzni.contains(r.no)) << "açıklanamayan tekrar: " << r.no;
    }
  }
  EXPECT_EQ(sirali.size(), depo->SonNo());
  auto z = kayit::ZincirDogrula(sirali);
  EXPECT_TRUE(z) << (z ? "" : z.error().Mesaj());
  EXPECT_EQ(temel::DosyaOku(durumYolu()).value_or("?"), "{\"iletilen_no\":" + std::to_string(depo->SonNo()) + "}");
}

// The generic request against the panel: the address's own path is dropped,
// the bearer and content type arrive, and a refused bearer is a status error.
TEST_F(Guvenilirlik, IstekPaneleUlasir) {
  auto h = hedef();
  h.adres = panel.adres + "/baska/yol/";
  auto g = Gonderici::Yeni(makine, *depo, klasor(), h);
  ASSERT_TRUE(g);
  temel::json::Deger y;
  auto d = (*g)->Istek(temel::Baglam().Sureli(30s), "/api/v1/ajan/durum", R"({"sunucu":"PC-TEST"})", y);
  ASSERT_TRUE(d) << d.error().Mesaj();
  EXPECT_TRUE(y.is_object());
  auto ist = panel.Istekler();
  ASSERT_TRUE(ist);
  ASSERT_EQ(ist->istekler.size(), 1u);
  EXPECT_EQ(ist->istekler[0].yol, "/api/v1/ajan/durum");
  EXPECT_EQ(ist->istekler[0].yetki, std::string("Bearer ") + anahtar);
  EXPECT_EQ(ist->istekler[0].icerikTuru, "application/json");
  EXPECT_EQ(ist->istekler[0].govde, R"({"sunucu":"PC-TEST"})");

  h.anahtar = "bilinmeyen";
  auto g2 = Gonderici::Yeni(makine, *depo, klasor(), h);
  ASSERT_TRUE(g2);
  d = (*g2)->Istek(temel::Baglam().Sureli(30s), "/api/v1/ajan/donanim", "{}", y);
  ASSERT_FALSE(d);
  EXPECT_EQ(d.error().Mesaj(), R"(panel 401 döndü: {"hata":"yetkisiz"})");
}

}  // namespace
}  // namespace iletim
