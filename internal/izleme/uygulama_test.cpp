// The application collector through a scripted process table and session
// table: what is reported, what is not, and how a failed listing is handled.
#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <thread>

#include "izleme/uygulama.hpp"

namespace izleme {
namespace {

using Liste = std::vector<SurecGirdisi>;

class SahteSurecler : public SurecKaynagi {
 public:
  std::deque<temel::Sonuc<Liste>> listeler;  // one per call
  std::map<uint32_t, std::string> yollar;
  std::vector<uint32_t> yolSorulari;

  temel::Sonuc<Liste> Listele() override {
    if (listeler.empty()) return temel::HataVer("süreç listesi alınamadı");
    auto l = std::move(listeler.front());
    listeler.pop_front();
    return l;
  }
  std::string Yol(uint32_t pid) override {
    yolSorulari.push_back(pid);
    auto it = yollar.find(pid);
    return it == yollar.end() ? std::string() : it->second;
  }
};

class SabitOturum : public OturumKaynagi {
 public:
  explicit SabitOturum(std::string k, std::string a = {}) : kullanici_(std::move(k)), alan_(std::move(a)) {}
  std::optional<std::string> KonsolOturumu() const override {
    if (kullanici_.empty()) return std::nullopt;
    return "1";
  }
  std::string Bilgi(std::string_view, OturumSinifi s) const override {
    return s == OturumSinifi::KullaniciAdi ? kullanici_ : alan_;
  }

 private:
  std::string kullanici_, alan_;
};

temel::Sonuc<Liste> hata() { return temel::HataVer("anlık görüntü alınamadı"); }

struct Duzen {
  std::shared_ptr<SahteSurecler> surecler = std::make_shared<SahteSurecler>();
  std::shared_ptr<const OturumKaynagi> oturum = std::make_shared<SabitOturum>("ali", "ALAN");

  UygulamaToplayici toplayici(std::vector<std::string> haric = {}) {
    UygulamaToplayici::Secenek s;
    s.surecler = surecler;
    s.oturum = oturum;
    return UygulamaToplayici("PC-01", haric, s);
  }
};

std::vector<std::string> pidler(const std::vector<olay::Olay>& l) {
  std::vector<std::string> r;
  for (const auto& o : l) r.push_back(o.Ham.at("pid"));
  return r;
}

TEST(UygulamaToplayici, YeniSurecBirKezRaporlanir) {
  Duzen d;
  d.surecler->listeler = {Liste{{4, "System"}, {100, "explorer.exe"}},
                          Liste{{4, "System"}, {100, "explorer.exe"}, {2001, "Hesap Makinesi.EXE"}},
                          Liste{{4, "System"}, {100, "explorer.exe"}, {2001, "Hesap Makinesi.EXE"}},
                          // same identifier, another program behind it: not new
                          Liste{{4, "System"}, {100, "explorer.exe"}, {2001, "baska.exe"}}};
  d.surecler->yollar = {{100, "C:\\Windows\\explorer.exe"}, {2001, "D:\\Araçlar\\Hesap Makinesi.EXE"}};
  auto t = d.toplayici();
  EXPECT_EQ(t.Ad(), "uygulama");
  ASSERT_TRUE(t.BazAl());

  auto l = t.Yokla();
  ASSERT_EQ(l.size(), 1u);
  const olay::Olay& o = l[0];
  EXPECT_EQ(o.Tur, "istemci_uygulama");
  EXPECT_EQ(o.Sunucu, "PC-01");
  EXPECT_EQ(o.Kullanici, "ALAN\\ali");
  EXPECT_EQ(o.Program, "Hesap Makinesi.EXE");  // as the listing reports it
  EXPECT_EQ(o.Yol, "D:\\Araçlar\\Hesap Makinesi.EXE");
  EXPECT_EQ(o.Ham, (std::map<std::string, std::string>{{"pid", "2001"}}));

  EXPECT_TRUE(t.Yokla().empty());
  EXPECT_TRUE(t.Yokla().empty());
  // Paths are read for new identifiers only.
  EXPECT_EQ(d.surecler->yolSorulari, std::vector<uint32_t>{2001});
}

TEST(UygulamaToplayici, SurecAyrilipYenidenGelirse) {
  // An identifier missing from one poll is new again when it returns.
  Duzen d;
  d.surecler->listeler = {Liste{}, Liste{{7, "a.exe"}}, Liste{}, Liste{{7, "a.exe"}}};
  d.surecler->yollar = {{7, "C:\\a.exe"}};
  auto t = d.toplayici();
  ASSERT_TRUE(t.BazAl());
  EXPECT_EQ(pidler(t.Yokla()), std::vector<std::string>{"7"});
  EXPECT_TRUE(t.Yokla().empty());
  EXPECT_EQ(pidler(t.Yokla()), std::vector<std::string>{"7"});
}

TEST(UygulamaToplayici, Haric) {
  struct Durum {
    std::string ad, yol;
    bool raporlanir;
  };
  const Durum durumlar[] = {
      {"Oyun.exe", "C:\\Oyunlar\\Oyun.exe", false},
      {"OYUN.EXE", "E:\\Baska\\Yer\\OYUN.EXE", false},  // wherever it runs from
      {"oyun", "C:\\Oyunlar\\oyun", true},              // the .exe ending is part of the name
      {"oyun.exe.bak", "C:\\Oyunlar\\oyun.exe.bak", true},
      {"ŞİRKET.EXE", "C:\\Program Files\\ŞİRKET.EXE", false},
      {"Notepad.exe", "C:\\Araclar\\Notepad.exe", false},
      {"notepad2.exe", "C:\\Araclar\\notepad2.exe", true},
  };
  Duzen d;
  Liste hepsi;
  uint32_t pid = 10;
  for (const auto& du : durumlar) {
    hepsi.push_back({pid, du.ad});
    d.surecler->yollar[pid] = du.yol;
    ++pid;
  }
  d.surecler->listeler = {Liste{}, hepsi};
  auto t = d.toplayici({"  D:\\Oyunlar\\Oyun.exe", "şirket.exe", "NOTEPAD.EXE "});
  ASSERT_TRUE(t.BazAl());
  std::vector<std::string> beklenen;
  pid = 10;
  for (const auto& du : durumlar) {
    if (du.raporlanir) beklenen.push_back(std::to_string(pid));
    ++pid;
  }
  EXPECT_EQ(pidler(t.Yokla()), beklenen);
}

TEST(UygulamaToplayici, SistemSureci) {
  const std::pair<std::string, bool> durumlar[] = {
      {"", true},
      {"C:\\Windows\\System32\\svchost.exe", true},
      {"C:\\WINDOWS\\SYSTEM32\\notepad.exe", true},
      {"C:\\Windows\\SysWOW64\\cmd.exe", true},
      {"C:\\Windows\\WinSxS\\amd64_x\\a.exe", true},
      {"D:\\Yedek\\windows\\system32\\kopya.exe", true},  // the fragment anywhere, any drive
      {"\\\\sunucu\\pay\\Windows\\SysWow64\\a.exe", true},
      {"C:\\Windows\\explorer.exe", false},  // C:\Windows itself is not a system folder
      {"C:\\Windows\\System32x\\a.exe", false},
      {"C:\\MyWindows\\System32\\a.exe", false},
      {"C:\\Program Files\\Uygulama\\a.exe", false},
      {"/usr/bin/sleep", false},
  };
  for (const auto& [yol, beklenen] : durumlar) EXPECT_EQ(sistemSureci("a.exe", yol), beklenen) << yol;

  // Through the collector: a system path or an unreadable path is not reported.
  Duzen d;
  d.surecler->listeler = {Liste{}, Liste{{1, "svchost.exe"}, {2, "gizli.exe"}, {3, "explorer.exe"}}};
  d.surecler->yollar = {{1, "C:\\Windows\\System32\\svchost.exe"}, {3, "C:\\Windows\\explorer.exe"}};
  auto t = d.toplayici();
  ASSERT_TRUE(t.BazAl());
  EXPECT_EQ(pidler(t.Yokla()), std::vector<std::string>{"3"});
}

TEST(UygulamaToplayici, AdiYoldanAlir) {
  // A listing without names (Linux) takes the name from the path.
  Duzen d;
  d.surecler->listeler = {Liste{}, Liste{{5, ""}, {6, ""}, {7, ""}}};
  d.surecler->yollar = {{5, "/opt/Şirket Ürünleri <a&b>/Araç"}, {6, "/opt/x/oyun.exe"}};
  auto t = d.toplayici({"OYUN.EXE"});
  ASSERT_TRUE(t.BazAl());
  auto l = t.Yokla();
  ASSERT_EQ(l.size(), 1u);
  EXPECT_EQ(l[0].Program, "Araç");
  EXPECT_EQ(l[0].Yol, "/opt/Şirket Ürünleri <a&b>/Araç");
  EXPECT_EQ(l[0].Ham.at("pid"), "5");
}

TEST(UygulamaToplayici, OturumYoksaKullaniciBos) {
  Duzen d;
  d.oturum = std::make_shared<SabitOturum>("");
  d.surecler->listeler = {Liste{}, Liste{{9, "a.exe"}}};
  d.surecler->yollar = {{9, "C:\\a.exe"}};
  auto t = d.toplayici();
  ASSERT_TRUE(t.BazAl());
  auto l = t.Yokla();
  ASSERT_EQ(l.size(), 1u);
  EXPECT_EQ(l[0].Kullanici, "");
  EXPECT_EQ(olay::Json(l[0]).find("kullanici"), std::string::npos);
}

TEST(UygulamaToplayici, BasarisizListeOncekiKumeyiKorur) {
  Duzen d;
  Liste iki{{1, "a.exe"}, {2, "b.exe"}};
  Liste uc{{1, "a.exe"}, {2, "b.exe"}, {3, "c.exe"}};
  d.surecler->listeler = {iki, hata(), uc};
  d.surecler->yollar = {{1, "C:\\a.exe"}, {2, "C:\\b.exe"}, {3, "C:\\c.exe"}};
  auto t = d.toplayici();
  ASSERT_TRUE(t.BazAl());
  EXPECT_TRUE(t.Yokla().empty());                             // failed: nothing, set kept
  EXPECT_EQ(pidler(t.Yokla()), std::vector<std::string>{"3"});  // not a flood of 1, 2, 3

  // A failed baseline: the first successful listing becomes the baseline.
  Duzen e;
  e.surecler->listeler = {hata(), iki, uc};
  e.surecler->yollar = d.surecler->yollar;
  auto u = e.toplayici();
  EXPECT_FALSE(u.BazAl());
  EXPECT_TRUE(u.Yokla().empty());
  EXPECT_EQ(pidler(u.Yokla()), std::vector<std::string>{"3"});
}

TEST(UygulamaToplayici, CalisDongusu) {
  // Baseline, then one poll per sleep that answers true; the loop ends at the
  // first sleep that answers false.
  auto surecler = std::make_shared<SahteSurecler>();
  surecler->listeler = {Liste{{1, "a.exe"}}, Liste{{1, "a.exe"}, {2, "b.exe"}}, Liste{{2, "b.exe"}, {3, "c.exe"}}};
  surecler->yollar = {{1, "C:\\a.exe"}, {2, "C:\\b.exe"}, {3, "C:\\c.exe"}};
  std::vector<std::chrono::nanoseconds> uykular;
  UygulamaToplayici::Secenek s;
  s.surecler = surecler;
  s.oturum = std::make_shared<SabitOturum>("ali");
  s.uyu = [&](const temel::Baglam&, std::chrono::nanoseconds n) {
    uykular.push_back(n);
    return uykular.size() <= 2;
  };
  UygulamaToplayici t("PC", {}, s);
  Olaylar ch(256);
  t.Calis(temel::Baglam(), ch);
  EXPECT_EQ(uykular, std::vector<std::chrono::nanoseconds>(3, std::chrono::seconds(2)));
  ASSERT_EQ(ch.Boyut(), 2u);
  EXPECT_EQ(ch.Dene()->Ham.at("pid"), "2");
  EXPECT_EQ(ch.Dene()->Ham.at("pid"), "3");
}

TEST(UygulamaToplayici, DoluKanaldaIptalOlayiBirakir) {
  auto surecler = std::make_shared<SahteSurecler>();
  surecler->listeler = {Liste{}, Liste{{2, "b.exe"}, {3, "c.exe"}}};
  surecler->yollar = {{2, "C:\\b.exe"}, {3, "C:\\c.exe"}};
  UygulamaToplayici::Secenek s;
  s.surecler = surecler;
  s.oturum = std::make_shared<SabitOturum>("ali");
  int uyku = 0;
  s.uyu = [&](const temel::Baglam&, std::chrono::nanoseconds) { return ++uyku == 1; };
  UygulamaToplayici t("PC", {}, s);
  Olaylar ch(1);
  temel::Baglam b = temel::Baglam().Turet();
  ASSERT_TRUE(ch.Gonder(b, yeniOlay("PC", olay::Uygulama, "dolu")));
  std::thread calis([&] { t.Calis(b, ch); });
  // The loop is held in its send until the scope ends (or finds it ended);
  // both events are dropped and the loop ends at its next sleep.
  b.Iptal();
  calis.join();
  EXPECT_EQ(ch.Boyut(), 1u);
  EXPECT_EQ(ch.Dene()->Kullanici, "dolu");
  EXPECT_EQ(uyku, 2);  // ended at its next sleep
}

}  // namespace
}  // namespace izleme
