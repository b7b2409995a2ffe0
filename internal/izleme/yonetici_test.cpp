// The manager's lifecycle with scripted collectors, the cancellable send,
// the shared helpers, the console-user composition and the domain tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <map>
#include <stdexcept>
#include <thread>

#include "ayar/ayar.hpp"
#include "izleme/izleme.hpp"
#include "izleme/oturum.hpp"
#include "izleme/uygulama.hpp"
#include "temel/log.hpp"

namespace izleme {
namespace {

using namespace std::chrono_literals;

// What the scripted collectors did; waits have a generous bound only so a
// broken build fails instead of hanging.
struct Gozlem {
  std::mutex mu;
  std::condition_variable cv;
  std::map<std::string, int> basladi, bitti;

  void olay(std::map<std::string, int>& m, const std::string& ad) {
    std::lock_guard k(mu);
    ++m[ad];
    cv.notify_all();
  }
  bool bekle(const std::string& ad, int basla, int bit = 0) {
    std::unique_lock k(mu);
    return cv.wait_for(k, 20s, [&] { return basladi[ad] >= basla && bitti[ad] >= bit; });
  }
  int say(std::map<std::string, int>& m, const std::string& ad) {
    std::lock_guard k(mu);
    return m[ad];
  }
};

class Bekleyen : public Toplayici {
 public:
  Bekleyen(std::string ad, Gozlem& g) : ad_(std::move(ad)), g_(g) {}
  std::string Ad() const override { return ad_; }
  void Calis(const temel::Baglam& b, Olaylar&) override {
    g_.olay(g_.basladi, ad_);
    b.BitinceyeKadarBekle();
    g_.olay(g_.bitti, ad_);
  }

 private:
  std::string ad_;
  Gozlem& g_;
};

class Bozuk : public Toplayici {
 public:
  std::string Ad() const override { return "bozuk"; }
  void Calis(const temel::Baglam&, Olaylar&) override { throw std::runtime_error("bozuk veri"); }
};

// Collects log lines for the length of a test.
class LogToplayici {
 public:
  LogToplayici() {
    temel::LogDinleyici([this](const std::string& s) {
      std::lock_guard k(mu_);
      satirlar_.push_back(s);
      cv_.notify_all();
    });
  }
  ~LogToplayici() { temel::LogDinleyici(nullptr); }
  int say(std::string_view parca) {
    std::lock_guard k(mu_);
    return static_cast<int>(std::count_if(satirlar_.begin(), satirlar_.end(),
                                          [&](const std::string& s) { return s.find(parca) != s.npos; }));
  }
  bool bekle(std::string_view parca) {
    std::unique_lock k(mu_);
    return cv_.wait_for(k, 20s, [&] {
      return std::any_of(satirlar_.begin(), satirlar_.end(),
                         [&](const std::string& s) { return s.find(parca) != s.npos; });
    });
  }

 private:
  std::mutex mu_;
  std::condition_variable cv_;
  std::vector<std::string> satirlar_;
};

TEST(Yonetici, BaslatirYenidenBaslatirVeDurdurur) {
  Olaylar ch(256);
  Gozlem g;
  LogToplayici log;
  std::atomic<int> uretim{0};
  std::string gorulenSunucu;
  auto y = Yeni("PC-01", ch, [&](std::string_view sunucu, const ayar::Ayar&) {
    ++uretim;
    gorulenSunucu = std::string(sunucu);
    ToplayiciListesi l;
    l.push_back(std::make_unique<Bekleyen>("oturum", g));
    l.push_back(std::make_unique<Bekleyen>("uygulama", g));
    return l;
  });

  y->Durdur();  // before any Uygula: nothing to stop
  EXPECT_EQ(uretim, 0);

  y->Uygula(ayar::Ayar{});
  ASSERT_TRUE(g.bekle("oturum", 1));
  ASSERT_TRUE(g.bekle("uygulama", 1));
  EXPECT_EQ(gorulenSunucu, "PC-01");
  EXPECT_EQ(log.say("izleme: 2 toplayıcı başlatılıyor"), 1);

  // Identical settings still stop the old set first and start a new one.
  y->Uygula(ayar::Ayar{});
  EXPECT_EQ(g.say(g.bitti, "oturum"), 1);
  EXPECT_EQ(g.say(g.bitti, "uygulama"), 1);
  ASSERT_TRUE(g.bekle("oturum", 2));
  ASSERT_TRUE(g.bekle("uygulama", 2));
  EXPECT_EQ(uretim, 2);
  EXPECT_EQ(log.say("izleme: 2 toplayıcı başlatılıyor"), 2);

  y->Durdur();
  EXPECT_EQ(g.say(g.bitti, "oturum"), 2);
  EXPECT_EQ(g.say(g.bitti, "uygulama"), 2);
  y->Durdur();  // idle: unchanged
  EXPECT_EQ(g.say(g.basladi, "oturum"), 2);
}

TEST(Yonetici, BosKumeSifirYazarVeDurdurHemenDoner) {
  Olaylar ch(256);
  LogToplayici log;
  auto y = Yeni("PC", ch, [](std::string_view, const ayar::Ayar&) { return ToplayiciListesi{}; });
  y->Uygula(ayar::Ayar{});
  EXPECT_EQ(log.say("izleme: 0 toplayıcı başlatılıyor"), 1);
  y->Durdur();
  y->Durdur();
}

TEST(Yonetici, FirlatanToplayiciTekBasinaBiter) {
  Olaylar ch(256);
  Gozlem g;
  LogToplayici log;
  auto y = Yeni("PC", ch, [&](std::string_view, const ayar::Ayar&) {
    ToplayiciListesi l;
    l.push_back(std::make_unique<Bekleyen>("oturum", g));
    l.push_back(std::make_unique<Bozuk>());
    l.push_back(std::make_unique<Bekleyen>("usb", g));
    return l;
  });
  y->Uygula(ayar::Ayar{});
  ASSERT_TRUE(log.bekle("izleme: bozuk toplayıcısı paniği: bozuk veri"));
  ASSERT_TRUE(g.bekle("oturum", 1));
  ASSERT_TRUE(g.bekle("usb", 1));
  EXPECT_EQ(g.say(g.bitti, "oturum"), 0);
  EXPECT_EQ(g.say(g.bitti, "usb"), 0);
  y->Durdur();
  EXPECT_EQ(log.say("toplayıcısı paniği"), 1);
  EXPECT_EQ(g.say(g.bitti, "oturum"), 1);
  EXPECT_EQ(g.say(g.bitti, "usb"), 1);
}

TEST(Yonetici, YikiciCalisanlariDurdurur) {
  Olaylar ch(256);
  Gozlem g;
  {
    Yonetici y("PC", ch, [&](std::string_view, const ayar::Ayar&) {
      ToplayiciListesi l;
      l.push_back(std::make_unique<Bekleyen>("web", g));
      return l;
    });
    y.Uygula(ayar::Ayar{});
    ASSERT_TRUE(g.bekle("web", 1));
  }
  EXPECT_EQ(g.say(g.bitti, "web"), 1);
}

TEST(Gonder, DoluKanalBekletirIptalBirakir) {
  // A full channel holds the sender until room appears; nothing is lost.
  {
    Olaylar ch(1);
    temel::Baglam b = temel::Baglam().Turet();
    ASSERT_TRUE(gonder(b, ch, yeniOlay("PC", olay::Uygulama, "bir")));
    std::atomic<int> sonuc{-1};
    std::thread t([&] { sonuc = gonder(b, ch, yeniOlay("PC", olay::Uygulama, "iki")) ? 1 : 0; });
    auto ilk = ch.Al(b);
    ASSERT_TRUE(ilk);
    EXPECT_EQ(ilk->Kullanici, "bir");
    auto ikinci = ch.Al(b);
    t.join();
    ASSERT_TRUE(ikinci);
    EXPECT_EQ(ikinci->Kullanici, "iki");
    EXPECT_EQ(sonuc, 1);
  }
  // Cancellation releases a blocked sender and drops only its event.
  {
    Olaylar ch(1);
    temel::Baglam b = temel::Baglam().Turet();
    ASSERT_TRUE(gonder(b, ch, yeniOlay("PC", olay::Uygulama, "bir")));
    std::atomic<int> sonuc{-1};
    std::thread t([&] { sonuc = gonder(b, ch, yeniOlay("PC", olay::Uygulama, "iki")) ? 1 : 0; });
    b.Iptal();
    t.join();
    EXPECT_EQ(sonuc, 0);
    EXPECT_EQ(ch.Boyut(), 1u);
    EXPECT_EQ(ch.Dene()->Kullanici, "bir");
  }
}

TEST(Ortak, YeniOlay) {
  auto once = temel::Zaman::Simdi();
  olay::Olay o = yeniOlay("PC-7", olay::Uygulama, "ALAN\\ali");
  EXPECT_EQ(o.Tur, "istemci_uygulama");
  EXPECT_EQ(o.Sunucu, "PC-7");
  EXPECT_EQ(o.Kullanici, "ALAN\\ali");
  EXPECT_TRUE(o.Ham.empty());
  EXPECT_GE(o.Zaman, once);
  EXPECT_TRUE(o.Yol.empty() && o.Program.empty());
}

TEST(Ortak, NormAd) {
  const std::pair<std::string, std::string> durumlar[] = {
      {"  C:\\Araclar\\Oyun.EXE  ", "oyun.exe"},
      {"Notepad.EXE", "notepad.exe"},
      {" D:\\Oyunlar\\Oyun.exe", "oyun.exe"},
      {"C:/x/y/", ""},
      {"C:\\Araclar\\", ""},
      {"/usr/bin/Sleep", "sleep"},
      {"a\\b/c.exe", "c.exe"},
      {"\t\u00a0ŞİRKET.EXE\n", "şirket.exe"},  // simple mapping: İ becomes i
      {"", ""},
  };
  for (const auto& [girdi, beklenen] : durumlar) EXPECT_EQ(normAd(girdi), beklenen) << "[" << girdi << "]";
}

TEST(Ortak, AlanTablolari) {
  const auto& iki = ikinciSeviye();
  EXPECT_EQ(iki.size(), 28u);
  for (const char* s : {"com.tr", "k12.tr", "av.tr", "tv.tr", "co.uk", "ac.uk", "me.uk", "com.au", "org.au",
                        "co.nz", "co.jp", "com.br", "co.in", "com.de", "com.ru"})
    EXPECT_TRUE(iki.contains(s)) << s;
  for (const auto& s : iki) {
    auto nokta = s.find('.');
    ASSERT_NE(nokta, std::string::npos) << s;
    EXPECT_EQ(s.find('.', nokta + 1), std::string::npos) << s;  // exactly two labels
  }

  const auto& gurultu = gurultuAlanlari();
  EXPECT_EQ(gurultu.size(), 81u);
  for (const char* s : {// Microsoft
                        "microsoft.com", "windowsupdate.com", "msftconnecttest.com", "azureedge.net",
                        "microsoftonline.com", "sharepoint.com",
                        // antivirus, remote support
                        "eset.com", "kaspersky.com", "sophos.com", "alpemix.com", "anydesk.com",
                        // Google
                        "gstatic.com", "googleapis.com", "1e100.net", "gvt1.com",
                        // CDN and DNS
                        "akamaiedge.net", "cloudfront.net", "cloudflare.com", "jsdelivr.net",
                        // analytics, time
                        "scorecardresearch.com", "sentry.io", "ntp.org",
                        // special-use names
                        "arpa", "in-addr.arpa", "ip6.arpa", "home.arpa", "local", "localhost", "wpad",
                        "root-servers.net"})
    EXPECT_TRUE(gurultu.contains(s)) << s;
  for (const auto& s : gurultu) {
    EXPECT_FALSE(s.empty());
    EXPECT_NE(s.back(), '.') << s;
    EXPECT_EQ(s.find_first_of(" ABCDEFGHIJKLMNOPQRSTUVWXYZ"), std::string::npos) << s;
  }
}

// A session table with one scripted console session.
class SahteOturum : public OturumKaynagi {
 public:
  std::optional<std::string> konsol;
  std::map<OturumSinifi, std::string> bilgi;
  mutable std::vector<std::pair<std::string, OturumSinifi>> sorular;

  std::optional<std::string> KonsolOturumu() const override { return konsol; }
  std::string Bilgi(std::string_view oturum, OturumSinifi sinif) const override {
    sorular.emplace_back(std::string(oturum), sinif);
    auto it = bilgi.find(sinif);
    return it == bilgi.end() ? std::string() : it->second;
  }
};

TEST(AktifKullanici, Birlesim) {
  struct Durum {
    std::optional<std::string> konsol;
    std::string kullanici, alan, beklenen;
  };
  const Durum durumlar[] = {
      {std::nullopt, "ali", "ALAN", ""},  // no session attached to the console
      {"1", "", "ALAN", ""},              // log-on screen: nobody
      {"1", "ali", "", "ali"},
      {"2", "ali", "ALAN", "ALAN\\ali"},
      {"3", "Ayşe Yılmaz", "ŞİRKET", "ŞİRKET\\Ayşe Yılmaz"},
  };
  for (const auto& d : durumlar) {
    SahteOturum o;
    o.konsol = d.konsol;
    o.bilgi[OturumSinifi::KullaniciAdi] = d.kullanici;
    o.bilgi[OturumSinifi::AlanAdi] = d.alan;
    EXPECT_EQ(aktifKullanici(o), d.beklenen);
    for (const auto& [oturum, sinif] : o.sorular) EXPECT_EQ(oturum, d.konsol.value_or("?"));
  }
  EXPECT_EQ(static_cast<int>(OturumSinifi::KullaniciAdi), 5);
  EXPECT_EQ(static_cast<int>(OturumSinifi::AlanAdi), 7);
}

TEST(Toplayicilar, AyarlaraGore) {
  ayar::Ayar a{};
  a.izleme.oturum = a.izleme.uygulama = a.izleme.usb = a.izleme.usb_dosya = a.izleme.yazdirma = a.izleme.web =
      false;
  EXPECT_TRUE(Toplayicilar("PC", a).empty());

  a.izleme.usb_dosya = true;  // file tracking alone starts nothing
  EXPECT_TRUE(Toplayicilar("PC", a).empty());

  a.izleme.uygulama = true;
  a.izleme.uygulama_haric = std::vector<std::string>{"  D:\\Oyunlar\\Oyun.exe", "NOTEPAD.EXE", ""};
  auto l = Toplayicilar("PC", a);
  ASSERT_EQ(l.size(), 1u);
  EXPECT_EQ(l[0]->Ad(), "uygulama");
  auto* u = dynamic_cast<UygulamaToplayici*>(l[0].get());
  ASSERT_NE(u, nullptr);
  EXPECT_EQ(u->Haric(), (std::unordered_set<std::string>{"oyun.exe", "notepad.exe", ""}));

  a.izleme.uygulama_haric.reset();
  l = Toplayicilar("PC", a);
  ASSERT_EQ(l.size(), 1u);
  EXPECT_TRUE(dynamic_cast<UygulamaToplayici*>(l[0].get())->Haric().empty());
}

}  // namespace
}  // namespace izleme
