// Windows (under Wine in this build): the real toolhelp listing and image
// paths seen through the collector, with a program started from a folder
// whose name holds blanks, Turkish letters and &, and the real terminal
// services console user.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "izleme/oturum.hpp"
#include "izleme/oturum_windows.hpp"
#include "izleme/uygulama.hpp"
#include "temel/metin.hpp"

namespace izleme {
namespace {

std::string u8(const std::wstring& w) {
  return temel::Utf8(std::u16string_view(reinterpret_cast<const char16_t*>(w.data()), w.size()));
}

std::wstring modulYolu() {
  std::wstring b(32768, L'\0');
  DWORD n = GetModuleFileNameW(nullptr, b.data(), static_cast<DWORD>(b.size()));
  b.resize(n);
  return b;
}

std::wstring klasoru(const std::wstring& yol) { return yol.substr(0, yol.find_last_of(L'\\')); }

// A temporary folder with the files copied into it, removed at the end.
class GeciciKlasor {
 public:
  GeciciKlasor() {
    wchar_t t[MAX_PATH + 1];
    DWORD n = GetTempPathW(MAX_PATH + 1, t);
    yol_ = std::wstring(t, n) + L"kv izleme Şirket Ürünleri & Ortakları " + std::to_wstring(GetCurrentProcessId());
    CreateDirectoryW(yol_.c_str(), nullptr);
  }
  ~GeciciKlasor() {
    for (const auto& d : dosyalar_) DeleteFileW(d.c_str());
    RemoveDirectoryW(yol_.c_str());
  }
  std::wstring kopyala(const std::wstring& kaynak, const std::wstring& ad) {
    std::wstring hedef = yol_ + L"\\" + ad;
    if (CopyFileW(kaynak.c_str(), hedef.c_str(), FALSE)) dosyalar_.push_back(hedef);
    return hedef;
  }

 private:
  std::wstring yol_;
  std::vector<std::wstring> dosyalar_;
};

// A started program, terminated and its handles closed however the test ends.
class Cocuk {
 public:
  explicit Cocuk(const std::wstring& program) {
    std::wstring komut = L"\"" + program + L"\"";
    STARTUPINFOW si{};
    si.cb = sizeof si;
    if (!CreateProcessW(program.c_str(), komut.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr,
                        &si, &pi_))
      pi_ = {};
  }
  ~Cocuk() {
    if (pi_.hProcess) {
      TerminateProcess(pi_.hProcess, 0);
      WaitForSingleObject(pi_.hProcess, 10000);
      CloseHandle(pi_.hProcess);
      CloseHandle(pi_.hThread);
    }
  }
  uint32_t pid() const { return pi_.dwProcessId; }

 private:
  PROCESS_INFORMATION pi_{};
};

TEST(GercekSurecler, YeniProgramOlayi) {
  GeciciKlasor k;
  const std::wstring program = k.kopyala(klasoru(modulYolu()) + L"\\izleme_bekle.exe", L"Ölçüm Aracı.exe");
  ASSERT_NE(GetFileAttributesW(program.c_str()), INVALID_FILE_ATTRIBUTES);

  UygulamaToplayici t("PC", {"başka.exe"});
  ASSERT_TRUE(t.BazAl());
  Cocuk c(program);
  ASSERT_NE(c.pid(), 0u);

  auto l = t.Yokla();
  const olay::Olay* o = nullptr;
  for (const auto& x : l)
    if (x.Ham.at("pid") == std::to_string(c.pid())) o = &x;
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(o->Tur, "istemci_uygulama");
  EXPECT_EQ(o->Program, "Ölçüm Aracı.exe");
  EXPECT_EQ(o->Yol, u8(program));
  EXPECT_EQ(o->Kullanici, aktifKullanici());

  for (const auto& x : t.Yokla()) EXPECT_NE(x.Ham.at("pid"), std::to_string(c.pid()));
}

TEST(GercekSurecler, ListeVeYol) {
  auto kaynak = SistemSurecKaynagi();
  auto liste = kaynak->Listele();
  ASSERT_TRUE(liste) << liste.error().Mesaj();
  const std::wstring kendi = modulYolu();
  bool bulundu = false;
  for (const auto& g : *liste) {
    if (g.PID != GetCurrentProcessId()) continue;
    bulundu = true;
    EXPECT_EQ(g.Ad, u8(kendi.substr(kendi.find_last_of(L'\\') + 1)));
  }
  EXPECT_TRUE(bulundu);
  EXPECT_EQ(kaynak->Yol(GetCurrentProcessId()), u8(kendi));
  EXPECT_EQ(kaynak->Yol(0x7FFFFFF0), "");  // no such process
}

TEST(GercekSurecler, TutamacBirakmaz) {
  // Every process handle is closed again, also for processes whose path
  // cannot be read. Wine counts no handles, but both it and Windows hand a
  // freed handle value out again, so the value of a fresh handle would climb
  // with every leaked one. (Under Wine a leaked snapshot does not show here.)
  auto kaynak = SistemSurecKaynagi();
  auto yeniTutamac = [] {
    HANDLE h = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    auto deger = reinterpret_cast<uintptr_t>(h);
    CloseHandle(h);
    return deger;
  };
  (void)kaynak->Listele();
  const uintptr_t once = yeniTutamac();
  size_t acilan = 0;
  for (int i = 0; i < 20; ++i) {
    auto l = kaynak->Listele();
    ASSERT_TRUE(l);
    for (const auto& g : *l) {
      (void)kaynak->Yol(g.PID);
      ++acilan;
    }
    (void)kaynak->Yol(0x7FFFFFF0);
  }
  ASSERT_GT(acilan, 20u);
  EXPECT_LE(yeniTutamac(), once + 10 * sizeof(HANDLE));
}

TEST(GercekOturum, KonsolKullanicisi) {
  auto kaynak = SistemOturumKaynagi();
  auto oturum = kaynak->KonsolOturumu();
  ASSERT_TRUE(oturum);
  EXPECT_EQ(*oturum, std::to_string(WTSGetActiveConsoleSessionId()));
  std::string kullanici = oturumBilgisi(*oturum, OturumSinifi::KullaniciAdi);
  std::string alan = oturumBilgisi(*oturum, OturumSinifi::AlanAdi);
  ASSERT_FALSE(kullanici.empty());
  EXPECT_EQ(kullanici.find('\0'), std::string::npos);
  EXPECT_EQ(aktifKullanici(), alan.empty() ? kullanici : alan + "\\" + kullanici);
  // An identifier that is no session number is never handed to the system.
  EXPECT_EQ(oturumBilgisi("bir", OturumSinifi::KullaniciAdi), "");
}

// Scripted terminal-services calls: what real Windows answers, with every
// argument recorded.
using namespace std::string_literals;

namespace sahte_wts {
DWORD konsol = 0;
BOOL basari = TRUE;
std::u16string veri;  // buffer content, NULs included
DWORD bayt = 0;
bool tamponVer = true;
struct Cagri {
  HANDLE sunucu;
  DWORD oturum;
  WTS_INFO_CLASS sinif;
};
std::vector<Cagri> cagrilar;
std::vector<void*> verilen, birakilan;

DWORD konsolOturumu() { return konsol; }
BOOL sorgula(HANDLE sunucu, DWORD oturum, WTS_INFO_CLASS sinif, LPWSTR* tampon, DWORD* n) {
  cagrilar.push_back({sunucu, oturum, sinif});
  *tampon = nullptr;
  *n = 0;
  if (tamponVer) {
    auto* p = new char16_t[veri.size() + 1]();
    std::copy(veri.begin(), veri.end(), p);
    verilen.push_back(p);
    *tampon = reinterpret_cast<LPWSTR>(p);
    *n = bayt;
  }
  return basari;
}
void birak(PVOID p) {
  birakilan.push_back(p);
  delete[] static_cast<char16_t*>(p);
}
void sifirla() {
  konsol = 0;
  basari = TRUE;
  veri.clear();
  bayt = 0;
  tamponVer = true;
  cagrilar.clear();
  verilen.clear();
  birakilan.clear();
}
}  // namespace sahte_wts

TEST(WtsOturum, CagrilarVeTampon) {
  auto kaynak = WtsOturumKaynagi({sahte_wts::konsolOturumu, sahte_wts::sorgula, sahte_wts::birak});

  sahte_wts::sifirla();
  sahte_wts::konsol = 0xFFFFFFFF;  // no session attached to the console
  EXPECT_FALSE(kaynak->KonsolOturumu());
  EXPECT_EQ(aktifKullanici(*kaynak), "");
  EXPECT_TRUE(sahte_wts::cagrilar.empty());

  struct Durum {
    BOOL basari;
    bool tamponVer;
    std::u16string veri;
    DWORD bayt;
    std::string beklenen;
  };
  const Durum durumlar[] = {
      {TRUE, true, u"Ayşe\0"s, 10, "Ayşe"},          // byte count includes the NUL
      {TRUE, true, u"ali\0çöp"s, 16, "ali"},           // stops at the first NUL
      {TRUE, true, u"Kullanıcı"s, 18, "Kullanıcı"},   // no NUL at all
      {TRUE, true, u"abcdef"s, 6, "abc"},              // byte count ÷ 2 units only
      {TRUE, true, u""s, 0, ""},                       // empty buffer: still released
      {FALSE, true, u"eski"s, 10, ""},                 // failed call
      {TRUE, false, u""s, 0, ""},                      // no buffer
  };
  for (const auto& d : durumlar) {
    sahte_wts::sifirla();
    sahte_wts::konsol = 3;
    sahte_wts::basari = d.basari;
    sahte_wts::tamponVer = d.tamponVer;
    sahte_wts::veri = d.veri;
    sahte_wts::bayt = d.bayt;
    auto oturum = kaynak->KonsolOturumu();
    ASSERT_EQ(oturum, std::optional<std::string>("3"));
    EXPECT_EQ(kaynak->Bilgi(*oturum, OturumSinifi::AlanAdi), d.beklenen);
    ASSERT_EQ(sahte_wts::cagrilar.size(), 1u);
    EXPECT_EQ(sahte_wts::cagrilar[0].sunucu, WTS_CURRENT_SERVER_HANDLE);
    EXPECT_EQ(sahte_wts::cagrilar[0].oturum, 3u);
    EXPECT_EQ(sahte_wts::cagrilar[0].sinif, WTSDomainName);
    EXPECT_EQ(sahte_wts::birakilan, sahte_wts::verilen);  // every buffer released once
  }

  // The user is asked with class 5 and the domain with class 7, both for
  // the console session.
  sahte_wts::sifirla();
  sahte_wts::konsol = 7;
  sahte_wts::veri = u"ALAN";
  sahte_wts::bayt = 8;
  EXPECT_EQ(aktifKullanici(*kaynak), "ALAN\\ALAN");
  ASSERT_EQ(sahte_wts::cagrilar.size(), 2u);
  EXPECT_EQ(sahte_wts::cagrilar[0].sinif, WTSUserName);
  EXPECT_EQ(sahte_wts::cagrilar[1].sinif, WTSDomainName);
  EXPECT_EQ(sahte_wts::cagrilar[1].oturum, 7u);
  EXPECT_EQ(sahte_wts::birakilan.size(), 2u);
}

}  // namespace
}  // namespace izleme
