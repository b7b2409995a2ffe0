// The forwarder against a scripted HTTPS client and a scripted journal: the
// exact addresses, headers and bodies it sends, how it judges every kind of
// reply, the state file, and the loop's order of batches and waits as its
// log lines show them. Nothing here waits for real.
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <mutex>
#include <thread>

#include "iletim/iletim.hpp"
#include "kayit/test_yardim.hpp"
#include "temel/dosya.hpp"
#include "temel/log.hpp"

namespace iletim {

// A message of the kind the status and health callers pass to Istek.
struct OrnekIstek {
  std::string ad;
  std::string Json() const { return temel::JsonYazici().NesneBasla().Alan("ad", ad).NesneBitir().Al(); }
};
struct OrnekYanit {
  int64_t surum = 0;
};
temel::Durum JsonOku(const temel::json::Deger& v, OrnekYanit& y) { return temel::json::Oku(v, "ayar_surum", y.surum); }

namespace {

using namespace std::chrono_literals;
using kayit::test::GeciciKlasor;

constexpr const char* anahtar = "gizli-anahtar";

struct Gelen {
  std::string url;
  ag::Basliklar basliklar;
  std::string govde;
  size_t yanitSiniri = 0;  // tells which of the two clients sent it
};

using Cevap = std::function<temel::Sonuc<ag::Yanit>(const temel::Baglam&, const Gelen&)>;

std::vector<uint64_t> numaralar(const std::string& govde) {
  std::vector<uint64_t> v;
  auto d = temel::json::Ayristir(govde);
  if (!d || !d->is_object() || !d->contains("kayitlar")) return v;
  for (const auto& k : (*d)["kayitlar"]) v.push_back(k["no"].get<uint64_t>());
  return v;
}

// What every fake client of one forwarder shares: the requests in arrival
// order and the scripted replies; without a script a delivery is
// acknowledged whole.
struct Ag {
  std::mutex mu;
  std::vector<Gelen> gelenler;
  std::deque<Cevap> cevaplar;
  std::vector<ag::Secenekler> secenekler;

  void ekle(Cevap c) {
    std::lock_guard k(mu);
    cevaplar.push_back(std::move(c));
  }
  void ekle(int durum, std::string govde) {
    ekle([durum, govde](const temel::Baglam&, const Gelen&) -> temel::Sonuc<ag::Yanit> {
      return ag::Yanit{durum, govde};
    });
  }
  std::vector<Gelen> al() {
    std::lock_guard k(mu);
    return gelenler;
  }
};

class SahteIstemci final : public ag::Istemci {
 public:
  SahteIstemci(std::shared_ptr<Ag> a, size_t sinir) : a_(std::move(a)), sinir_(sinir) {}
  temel::Sonuc<ag::Yanit> Post(const temel::Baglam& b, const std::string& url, const ag::Basliklar& basliklar,
                               std::string_view govde) override {
    Gelen g{url, basliklar, std::string(govde), sinir_};
    Cevap c;
    {
      std::lock_guard k(a_->mu);
      a_->gelenler.push_back(g);
      if (!a_->cevaplar.empty()) {
        c = std::move(a_->cevaplar.front());
        a_->cevaplar.pop_front();
      }
    }
    if (c) return c(b, g);
    auto n = numaralar(g.govde);
    return ag::Yanit{200, n.empty() ? "{}" : "{\"son_no\":" + std::to_string(n.back()) + "}"};
  }

 private:
  std::shared_ptr<Ag> a_;
  size_t sinir_;
};

// Records 1..n chained as the journal would hold them, with an optional
// scripted failure per call.
class SahteOkuyucu final : public kayit::Okuyucu {
 public:
  void ekle(size_t adet) {
    std::lock_guard k(mu_);
    std::string onceki = kayitlar_.empty() ? std::string(kayit::SifirOzet) : kayitlar_.back().Ozet;
    for (size_t i = 0; i < adet; ++i) {
      kayit::Kayit r;
      r.No = kayitlar_.size() + 1;
      r.Zaman = kayit::test::zamanAt(1740816930);
      r.Olay = kayit::test::ornekOlay(static_cast<int>(r.No));
      r.OncekiOzet = onceki;
      r.Ozet = *kayit::ozetHesapla(r);
      r.Satir = kayit::kodla(r);
      onceki = r.Ozet;
      kayitlar_.push_back(std::move(r));
    }
  }
  void hataEkle(std::string m) {
    std::lock_guard k(mu_);
    hatalar_.push_back(std::move(m));
  }
  temel::Sonuc<std::vector<kayit::Kayit>> Oku(uint64_t sonra, int sinir) override {
    std::lock_guard k(mu_);
    ++cagri;
    if (!hatalar_.empty()) {
      auto m = hatalar_.front();
      hatalar_.pop_front();
      return temel::HataVer(m);
    }
    std::vector<kayit::Kayit> v;
    for (const auto& r : kayitlar_) {
      if (static_cast<int>(v.size()) >= sinir) break;
      if (r.No > sonra) v.push_back(r);
    }
    return v;
  }
  const kayit::Kayit& kayit(uint64_t no) { return kayitlar_.at(no - 1); }
  int cagri = 0;

 private:
  std::mutex mu_;
  std::vector<kayit::Kayit> kayitlar_;
  std::deque<std::string> hatalar_;
};

// Log lines without their time prefix and line end.
class LogKaydi {
 public:
  LogKaydi() {
    temel::LogDinleyici([this](const std::string& s) {
      std::lock_guard k(mu_);
      std::string m = s.size() > 20 ? s.substr(20) : s;
      while (!m.empty() && (m.back() == '\n' || m.back() == '\r')) m.pop_back();
      satirlar_.push_back(m);
    });
  }
  ~LogKaydi() { temel::LogDinleyici(nullptr); }
  std::vector<std::string> al() {
    std::lock_guard k(mu_);
    return satirlar_;
  }

 private:
  std::mutex mu_;
  std::vector<std::string> satirlar_;
};

ayar::Hedef hedefYap(std::string adres = "https://panel.ornek:8443") {
  return ayar::Hedef{"bulut", "panel", std::move(adres), anahtar, ""};
}

class Iletim : public ::testing::Test {
 protected:
  std::unique_ptr<Gonderici> yeni(ayar::Hedef h = hedefYap()) {
    Secenekler s;
    s.toplamSure = 750ms;
    s.istemciYap = [a = ag_](const ag::Secenekler& o) -> std::unique_ptr<ag::Istemci> {
      a->secenekler.push_back(o);
      return std::make_unique<SahteIstemci>(a, o.yanitSiniri);
    };
    s.uyu = [this](const temel::Baglam& b, std::chrono::nanoseconds d) {
      sureler.push_back(std::chrono::duration_cast<std::chrono::seconds>(d));
      return uyuKarar ? uyuKarar(b, d) : false;
    };
    auto g = Gonderici::Yeni("PC1", okuyucu, klasor.yol(), std::move(h), std::move(s));
    EXPECT_TRUE(g);
    return std::move(*g);
  }
  std::string durumYolu() const { return temel::YolBirlestir(klasor.yol(), "iletim-bulut.json"); }
  std::vector<std::vector<uint64_t>> partiler() {
    std::vector<std::vector<uint64_t>> v;
    for (const auto& g : ag_->al()) v.push_back(numaralar(g.govde));
    return v;
  }
  // The loop ends at the n-th wait.
  void durDa(size_t n) {
    uyuKarar = [this, n](const temel::Baglam& b, std::chrono::nanoseconds) {
      if (sureler.size() >= n) {
        b.Iptal();
        return false;
      }
      return true;
    };
  }
  void calistir(Gonderici& g) {
    temel::Baglam b = temel::Baglam().Turet();
    g.Calistir(b);
  }

  GeciciKlasor klasor;
  SahteOkuyucu okuyucu;
  std::shared_ptr<Ag> ag_ = std::make_shared<Ag>();
  std::vector<std::chrono::seconds> sureler;
  temel::UyuIslevi uyuKarar;
  LogKaydi log;
};

TEST(DosyaAdi, GuvenliAd) {
  struct {
    const char* ad;
    const char* beklenen;
  } tablo[] = {
      {"bulut", "bulut"},     {"a/b c..d", "a_b_c_d"}, {"...", "_."},         {"....", "__"},
      {"a\\b:c", "a_b_c"},    {".a.b.", ".a.b."},     {"x..y...z", "x_y_.z"}, {"", ""},
      {"ç ğ", "ç_ğ"},
  };
  for (const auto& t : tablo) EXPECT_EQ(dosyaAdi(t.ad), t.beklenen) << t.ad;
}

TEST_F(Iletim, DurumDosyasiYolu) {
  auto h = hedefYap();
  h.ad = "a/b c..d";
  auto g = yeni(h);
  EXPECT_EQ(g->durumYolu(), temel::YolBirlestir(klasor.yol(), "iletim-a_b_c_d.json"));
  EXPECT_EQ(yeni()->durumYolu(), durumYolu());
}

// Both address forms, as the client is really called with them.
TEST_F(Iletim, AdresBicimleri) {
  struct {
    const char* adres;
    const char* teslim;
    const char* istek;
  } tablo[] = {
      {"https://panel.ornek", "https://panel.ornek/api/v1/ajan/kayit", "https://panel.ornek/api/v1/ajan/durum"},
      {"https://panel.ornek/", "https://panel.ornek/api/v1/ajan/kayit", "https://panel.ornek/api/v1/ajan/durum"},
      {"https://panel.ornek:8443///", "https://panel.ornek:8443/api/v1/ajan/kayit",
       "https://panel.ornek:8443/api/v1/ajan/durum"},
      {"https://panel.ornek/kendi/yol", "https://panel.ornek/kendi/yol", "https://panel.ornek/api/v1/ajan/durum"},
      {"https://panel.ornek:8443/k/", "https://panel.ornek:8443/k", "https://panel.ornek:8443/api/v1/ajan/durum"},
      {"http://panel.ornek:80", "http://panel.ornek:80", "http:/api/v1/ajan/durum"},
      {"HTTPS://panel.ornek", "HTTPS://panel.ornek", "HTTPS:/api/v1/ajan/durum"},
      {"panel.ornek:8443", "panel.ornek:8443/api/v1/ajan/kayit", "panel.ornek:8443/api/v1/ajan/durum"},
  };
  okuyucu.ekle(1);
  for (const auto& t : tablo) {
    ag_ = std::make_shared<Ag>();
    (void)temel::DosyaSil(durumYolu());
    auto g = yeni(hedefYap(t.adres));
    EXPECT_EQ(g->adres(KayitYolu), t.teslim) << t.adres;
    EXPECT_EQ(tabanAdres(t.adres) + "/api/v1/ajan/durum", t.istek) << t.adres;
    ASSERT_TRUE(g->GonderBirKez(temel::Baglam(), PartiSiniri));
    temel::json::Deger y;
    ASSERT_TRUE(g->Istek(temel::Baglam(), "/api/v1/ajan/durum", "{}", y));
    auto gelen = ag_->al();
    ASSERT_EQ(gelen.size(), 2u);
    EXPECT_EQ(gelen[0].url, t.teslim);
    EXPECT_EQ(gelen[1].url, t.istek);
  }
}

TEST_F(Iletim, IstemciSecenekleri) {
  auto h = hedefYap();
  h.sunucu_sertifika_parmak_izi = "AB:CD:ef 01-2";
  auto g = yeni(h);
  ASSERT_EQ(ag_->secenekler.size(), 2u);
  std::vector<size_t> sinirlar;
  for (const auto& s : ag_->secenekler) {
    EXPECT_EQ(s.pin, "abcdef 01-2");
    EXPECT_EQ(s.pinUyusmazMetni, "panel sertifikasının parmak izi eşleşmiyor");
    EXPECT_EQ(s.toplamSure, 750ms);
    EXPECT_TRUE(s.baglantiTekrar);
    sinirlar.push_back(s.yanitSiniri);
  }
  std::sort(sinirlar.begin(), sinirlar.end());
  EXPECT_EQ(sinirlar, (std::vector<size_t>{1u << 20, 4u << 20}));

  // Delivery reads replies through the 1 MiB client, Istek through the 4 MiB one.
  okuyucu.ekle(1);
  ASSERT_TRUE(g->GonderBirKez(temel::Baglam(), PartiSiniri));
  temel::json::Deger y;
  ASSERT_TRUE(g->Istek(temel::Baglam(), "/api/v1/ajan/durum", "{}", y));
  auto gelen = ag_->al();
  ASSERT_EQ(gelen.size(), 2u);
  EXPECT_EQ(gelen[0].yanitSiniri, 1u << 20);
  EXPECT_EQ(gelen[1].yanitSiniri, 4u << 20);
}

TEST_F(Iletim, IstekGovdesiBasliklariVeYaniti) {
  auto g = yeni();
  ag_->ekle(200, R"({"ayar_surum":7,"komutlar":[]})");
  OrnekYanit y;
  ASSERT_TRUE(g->Istek(temel::Baglam(), "/api/v1/ajan/durum", OrnekIstek{"<ç>"}, y));
  EXPECT_EQ(y.surum, 7);
  auto gelen = ag_->al();
  ASSERT_EQ(gelen.size(), 1u);
  EXPECT_EQ(gelen[0].govde, R"({"ad":"\u003cç\u003e"})");
  EXPECT_EQ(gelen[0].basliklar, (ag::Basliklar{{"Content-Type", "application/json"},
                                                {"Authorization", std::string("Bearer ") + anahtar}}));

  ag_->ekle(200, R"({"ayar_surum":"yedi"})");
  auto h = g->Istek(temel::Baglam(), "/api/v1/ajan/durum", OrnekIstek{"x"}, y);
  ASSERT_FALSE(h);
  OrnekYanit beklenen;
  EXPECT_EQ(h.error().Mesaj(), JsonOku(temel::json::Deger::parse(R"({"ayar_surum":"yedi"})"), beklenen).error().Mesaj());
}

TEST_F(Iletim, IstekHatalari) {
  auto g = yeni();
  struct {
    int durum;
    std::string govde;
    std::string beklenen;
  } tablo[] = {
      {204, "", "panel 204 döndü: "},
      {201, "{}", "panel 201 döndü: {}"},
      {500, "  iç hata\n\t", "panel 500 döndü: iç hata"},
      {401, R"({"hata":"yetkisiz"})", R"(panel 401 döndü: {"hata":"yetkisiz"})"},
      {200, "json değil <", temel::json::Ayristir("json değil <").error().Mesaj()},
      {200, "", temel::json::Ayristir("").error().Mesaj()},
  };
  for (const auto& t : tablo) {
    ag_->ekle(t.durum, t.govde);
    temel::json::Deger y;
    auto h = g->Istek(temel::Baglam(), "/api/v1/ajan/donanim", "{}", y);
    ASSERT_FALSE(h) << t.durum;
    EXPECT_EQ(h.error().Mesaj(), t.beklenen);
  }
  // A transport failure comes back as it is, cause included.
  ag_->ekle([](const temel::Baglam&, const Gelen&) -> temel::Sonuc<ag::Yanit> {
    return temel::SarVer("TLS el sıkışması reddedildi: %w", temel::Hata(std::string(PinUyusmazMetni)));
  });
  temel::json::Deger y;
  auto h = g->Istek(temel::Baglam(), "/api/v1/ajan/donanim", "{}", y);
  ASSERT_FALSE(h);
  EXPECT_EQ(h.error().Mesaj(), "TLS el sıkışması reddedildi: panel sertifikasının parmak izi eşleşmiyor");
  EXPECT_TRUE(h.error().Iceriyor(PinUyusmazMetni));
  // Istek touches no delivery state.
  EXPECT_EQ(g->Durumu().sonHata, "");
  EXPECT_FALSE(temel::VarMi(durumYolu()));
}

TEST_F(Iletim, TeslimGovdesiVeOnay) {
  okuyucu.ekle(3);
  auto g = yeni();
  ag_->ekle(200, R"({"SON_NO":3,"baska":true})");
  auto n = g->GonderBirKez(temel::Baglam(), PartiSiniri);
  ASSERT_TRUE(n) << n.error().Mesaj();
  EXPECT_EQ(*n, 3);
  auto gelen = ag_->al();
  ASSERT_EQ(gelen.size(), 1u);
  EXPECT_EQ(gelen[0].govde, "{\"kayitlar\":[" + okuyucu.kayit(1).Satir + "," + okuyucu.kayit(2).Satir + "," +
                                okuyucu.kayit(3).Satir + "],\"sunucu\":\"PC1\"}");
  EXPECT_EQ(gelen[0].basliklar, (ag::Basliklar{{"Content-Type", "application/json"},
                                               {"Authorization", std::string("Bearer ") + anahtar}}));
  EXPECT_EQ(g->IletilenNo(), 3u);
  EXPECT_EQ(temel::DosyaOku(durumYolu()).value_or("?"), R"({"iletilen_no":3})");
  EXPECT_FALSE(temel::VarMi(durumYolu() + ".yeni"));
  auto t = g->Durumu();
  EXPECT_EQ(t.sonHata, "");
  EXPECT_NE(t.sonBasari, std::chrono::system_clock::time_point());

  // Nothing new: no request at all.
  auto bos = g->GonderBirKez(temel::Baglam(), PartiSiniri);
  ASSERT_TRUE(bos);
  EXPECT_EQ(*bos, 0);
  EXPECT_EQ(ag_->al().size(), 1u);
}

TEST_F(Iletim, KabulEdilmeyenYanitlar) {
  ASSERT_TRUE(temel::AtomikYaz(durumYolu(), R"({"iletilen_no":10})", true));
  okuyucu.ekle(60);
  auto g = yeni();
  struct {
    int durum;
    std::string govde;
    std::string beklenen;  // whole message, or its start when it ends with "*"
  } tablo[] = {
      {500, " sunucu hatası \n", "hedef 500 döndü: sunucu hatası"},
      {204, "", "hedef 204 döndü: "},
      {200, "json değil", "hedef yanıtı okunamadı: geçersiz JSON*"},
      {200, "", "hedef yanıtı okunamadı: geçersiz JSON*"},
      {200, R"({"son_no":"60"})", "hedef yanıtı okunamadı: *"},
      {200, R"({"son_no":-1})", "hedef yanıtı okunamadı: *"},
      {200, "[60]", "hedef yanıtı okunamadı: *"},
      {200, "{}", "hedef beklenmeyen son_no döndü: 0 (gönderilen 11–60)"},
      {200, "null", "hedef beklenmeyen son_no döndü: 0 (gönderilen 11–60)"},
      {200, R"({"son_no":10})", "hedef beklenmeyen son_no döndü: 10 (gönderilen 11–60)"},
      {200, R"({"son_no":61})", "hedef beklenmeyen son_no döndü: 61 (gönderilen 11–60)"},
      {200, R"({"son_no":18446744073709551615})",
       "hedef beklenmeyen son_no döndü: 18446744073709551615 (gönderilen 11–60)"},
  };
  for (const auto& t : tablo) {
    ag_->ekle(t.durum, t.govde);
    auto n = g->GonderBirKez(temel::Baglam(), PartiSiniri);
    ASSERT_FALSE(n) << t.govde;
    const std::string& m = n.error().Mesaj();
    if (t.beklenen.ends_with('*')) {
      EXPECT_TRUE(m.starts_with(t.beklenen.substr(0, t.beklenen.size() - 1))) << m;
    } else {
      EXPECT_EQ(m, t.beklenen);
    }
    EXPECT_EQ(g->IletilenNo(), 10u);
  }
  EXPECT_EQ(temel::DosyaOku(durumYolu()).value_or("?"), R"({"iletilen_no":10})");
  // Every refused attempt sent the same batch.
  auto p = partiler();
  ASSERT_EQ(p.size(), std::size(tablo));
  for (const auto& x : p) EXPECT_EQ(x, p[0]);
  EXPECT_EQ(p[0].front(), 11u);
  EXPECT_EQ(p[0].back(), 60u);
}

TEST_F(Iletim, OkumaVeAktarimHatasiOldugunGibi) {
  okuyucu.ekle(2);
  auto g = yeni();
  okuyucu.hataEkle("kayit-2025-03-01.jsonl açılamadı");
  auto n = g->GonderBirKez(temel::Baglam(), PartiSiniri);
  ASSERT_FALSE(n);
  EXPECT_EQ(n.error().Mesaj(), "kayit-2025-03-01.jsonl açılamadı");
  EXPECT_TRUE(ag_->al().empty());

  ag_->ekle([](const temel::Baglam&, const Gelen&) -> temel::Sonuc<ag::Yanit> {
    return temel::HataVer("bağlantı kurulamadı: reddedildi");
  });
  n = g->GonderBirKez(temel::Baglam(), PartiSiniri);
  ASSERT_FALSE(n);
  EXPECT_EQ(n.error().Mesaj(), "bağlantı kurulamadı: reddedildi");
  EXPECT_EQ(g->IletilenNo(), 0u);
}

TEST_F(Iletim, BaslangictaDurumDosyasi) {
  okuyucu.ekle(10);
  struct {
    std::optional<std::string> icerik;
    uint64_t beklenen;
  } tablo[] = {
      {std::nullopt, 0}, {R"({"iletilen_no":7})", 7},  {R"({"iletilen_no":7,"x":1})", 7},
      {"{bozuk", 0},     {R"({"iletilen_no":-1})", 0}, {R"({"iletilen_no":"7"})", 0},
      {"[7]", 0},        {"", 0},                      {"{}", 0},
  };
  for (const auto& t : tablo) {
    (void)temel::DosyaSil(durumYolu());
    if (t.icerik) {
      ASSERT_TRUE(temel::AtomikYaz(durumYolu(), *t.icerik, true));
    }
    ag_ = std::make_shared<Ag>();
    auto g = yeni();
    EXPECT_EQ(g->IletilenNo(), t.beklenen) << t.icerik.value_or("(yok)");
    ASSERT_TRUE(g->GonderBirKez(temel::Baglam(), PartiSiniri));
    auto p = partiler();
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0].front(), t.beklenen + 1);
    EXPECT_EQ(p[0].back(), 10u);
  }
}

TEST_F(Iletim, BinIkiYuzKayitUcPartiSonraBosBekleme) {
  okuyucu.ekle(1200);
  auto g = yeni();
  durDa(1);
  calistir(*g);
  auto p = partiler();
  ASSERT_EQ(p.size(), 3u);
  EXPECT_EQ(p[0].size(), 500u);
  EXPECT_EQ(p[1].size(), 500u);
  EXPECT_EQ(p[2].size(), 200u);
  EXPECT_EQ(p[0].front(), 1u);
  EXPECT_EQ(p[1].front(), 501u);
  EXPECT_EQ(p[2].back(), 1200u);
  EXPECT_EQ(sureler, (std::vector<std::chrono::seconds>{2s}));
  EXPECT_EQ(okuyucu.cagri, 4);
  EXPECT_EQ(g->IletilenNo(), 1200u);
  EXPECT_TRUE(log.al().empty());
}

TEST_F(Iletim, BosKayittaIstekYokIkiSaniyeBekler) {
  auto g = yeni();
  durDa(3);
  calistir(*g);
  EXPECT_TRUE(ag_->al().empty());
  EXPECT_EQ(sureler, (std::vector<std::chrono::seconds>{2s, 2s, 2s}));
  EXPECT_EQ(okuyucu.cagri, 3);
}

TEST_F(Iletim, KismiOnaydanSonraKalanlar) {
  okuyucu.ekle(600);
  auto g = yeni();
  ag_->ekle(200, R"({"son_no":490})");
  durDa(1);
  calistir(*g);
  auto p = partiler();
  ASSERT_EQ(p.size(), 2u);
  EXPECT_EQ(p[0].back(), 500u);
  EXPECT_EQ(p[1].front(), 491u);
  EXPECT_EQ(p[1].back(), 600u);
  EXPECT_EQ(sureler, (std::vector<std::chrono::seconds>{2s}));
  EXPECT_EQ(g->IletilenNo(), 600u);
}

TEST_F(Iletim, AralikDisiSonNoAyniPartiBesSaniyeSonra) {
  struct {
    std::string govde;
    std::string mesaj;
  } tablo[] = {
      {R"({"son_no":10})", "hedef beklenmeyen son_no döndü: 10 (gönderilen 11–60)"},
      {R"({"son_no":61})", "hedef beklenmeyen son_no döndü: 61 (gönderilen 11–60)"},
      {R"({"baska":60})", "hedef beklenmeyen son_no döndü: 0 (gönderilen 11–60)"},
  };
  okuyucu.ekle(60);
  for (const auto& t : tablo) {
    ASSERT_TRUE(temel::AtomikYaz(durumYolu(), R"({"iletilen_no":10})", true));
    ag_ = std::make_shared<Ag>();
    sureler.clear();
    LogKaydi l;
    auto g = yeni();
    ag_->ekle(200, t.govde);
    durDa(2);
    calistir(*g);
    auto gelen = ag_->al();
    ASSERT_EQ(gelen.size(), 2u);
    EXPECT_EQ(gelen[0].govde, gelen[1].govde);
    EXPECT_EQ(sureler, (std::vector<std::chrono::seconds>{5s, 2s}));
    EXPECT_EQ(l.al(), (std::vector<std::string>{"iletim (bulut): " + t.mesaj + "; 5s sonra tekrar denenecek"}));
    EXPECT_EQ(g->IletilenNo(), 60u);
  }
}

TEST_F(Iletim, ArtanBeklemeVeBasaridanSonraSifirlanir) {
  okuyucu.ekle(10);
  auto g = yeni();
  for (int i = 0; i < 9; ++i) ag_->ekle(503, "meşgul");
  // After the success the idle wait brings new records and one more failure.
  uyuKarar = [this, &g](const temel::Baglam& b, std::chrono::nanoseconds d) {
    if (d == 2s) {
      EXPECT_EQ(g->Durumu().sonHata, "");
      okuyucu.ekle(5);
      ag_->ekle(503, "yine meşgul");
      return true;
    }
    if (sureler.size() <= 9) {
      EXPECT_EQ(g->Durumu().sonHata, "hedef 503 döndü: meşgul");
    }
    if (sureler.size() == 11) {
      b.Iptal();
      return false;
    }
    return true;
  };
  calistir(*g);
  std::vector<std::string> beklenen;
  for (const char* s : {"5s", "10s", "20s", "40s", "1m20s", "2m40s", "5m0s", "5m0s", "5m0s"})
    beklenen.push_back(std::string("iletim (bulut): hedef 503 döndü: meşgul; ") + s + " sonra tekrar denenecek");
  beklenen.push_back("iletim (bulut): hedef 503 döndü: yine meşgul; 5s sonra tekrar denenecek");
  EXPECT_EQ(log.al(), beklenen);
  EXPECT_EQ(sureler, (std::vector<std::chrono::seconds>{5s, 10s, 20s, 40s, 80s, 160s, 300s, 300s, 300s, 2s, 5s}));
  EXPECT_EQ(g->IletilenNo(), 10u);
  EXPECT_EQ(g->Durumu().sonHata, "hedef 503 döndü: yine meşgul");
}

TEST_F(Iletim, OkumaHatasiDaBeklenir) {
  okuyucu.ekle(3);
  okuyucu.hataEkle("okunamadı: erişim engellendi");
  auto g = yeni();
  durDa(2);
  calistir(*g);
  EXPECT_EQ(log.al(),
            (std::vector<std::string>{"iletim (bulut): okunamadı: erişim engellendi; 5s sonra tekrar denenecek"}));
  EXPECT_EQ(sureler, (std::vector<std::chrono::seconds>{5s, 2s}));
  EXPECT_EQ(g->IletilenNo(), 3u);
}

// Shutdown during a request: the cancelled attempt is logged once and the
// loop returns without trying again.
TEST_F(Iletim, IptalEdilenIstekBirKezLoglanir) {
  okuyucu.ekle(3);
  auto g = yeni();
  ag_->ekle([](const temel::Baglam& b, const Gelen&) -> temel::Sonuc<ag::Yanit> {
    b.Iptal();
    return temel::SarVer("istek yarıda kesildi: %w", b.Sebep());
  });
  uyuKarar = [](const temel::Baglam& b, std::chrono::nanoseconds d) { return b.Bekle(d); };
  calistir(*g);
  auto l = log.al();
  ASSERT_EQ(l.size(), 1u);
  EXPECT_EQ(l[0], "iletim (bulut): istek yarıda kesildi: bağlam iptal edildi; 5s sonra tekrar denenecek");
  EXPECT_EQ(ag_->al().size(), 1u);
  EXPECT_EQ(g->IletilenNo(), 0u);
}

TEST_F(Iletim, DurumYazilamazsaSayiBellekteKalir) {
  okuyucu.ekle(4);
  // The state path is taken by a folder, so the rename cannot succeed.
  std::filesystem::create_directories(temel::Yol(durumYolu()) / "dolu");
  auto g = yeni();
  auto n = g->GonderBirKez(temel::Baglam(), PartiSiniri);
  ASSERT_TRUE(n) << n.error().Mesaj();
  EXPECT_EQ(*n, 4);
  EXPECT_EQ(g->IletilenNo(), 4u);
  EXPECT_TRUE(log.al().empty());
}

// The status and health callers use Istek while the loop delivers; the
// bookkeeping is read meanwhile for diagnosis.
TEST_F(Iletim, IstekDonguyleAyniAnda) {
  okuyucu.ekle(2500);
  auto g = yeni();
  uyuKarar = [](const temel::Baglam& b, std::chrono::nanoseconds) {
    b.Iptal();
    return false;
  };
  temel::Baglam b = temel::Baglam().Turet();
  std::thread t([&] { g->Calistir(b); });
  int basarili = 0;
  uint64_t onceki = 0;
  for (int i = 0; i < 40; ++i) {
    temel::json::Deger y;
    if (g->Istek(temel::Baglam(), "/api/v1/ajan/durum", "{}", y)) ++basarili;
    auto d = g->Durumu();
    EXPECT_GE(d.iletilen, onceki);
    onceki = d.iletilen;
  }
  t.join();
  EXPECT_EQ(basarili, 40);
  EXPECT_EQ(g->IletilenNo(), 2500u);
  size_t teslim = 0;
  for (const auto& x : ag_->al()) teslim += x.url.ends_with("/kayit");
  EXPECT_EQ(teslim, 5u);
}

}  // namespace
}  // namespace iletim
