// Linux: the real process table seen through the collector, with a program
// started from a folder whose name holds blanks, Turkish letters and < > &,
// and the logind / utmp session table read from scripted files.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utmpx.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "izleme/oturum_linux.hpp"
#include "izleme/uygulama.hpp"

extern char** environ;

namespace izleme {
namespace {

namespace fs = std::filesystem;

// A temporary folder removed with everything in it.
class GeciciKlasor {
 public:
  GeciciKlasor() {
    std::string sablon = (fs::temp_directory_path() / "kv-izleme-XXXXXX").string();
    if (mkdtemp(sablon.data()) == nullptr) throw std::runtime_error("mkdtemp");
    yol_ = sablon;
  }
  ~GeciciKlasor() {
    std::error_code e;
    fs::remove_all(yol_, e);
  }
  const fs::path& yol() const { return yol_; }

 private:
  fs::path yol_;
};

// A started child, killed and reaped however the test ends.
class Cocuk {
 public:
  explicit Cocuk(const std::string& program) {
    char* argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>("30"), nullptr};
    if (posix_spawn(&pid_, program.c_str(), nullptr, nullptr, argv, environ) != 0) pid_ = -1;
  }
  ~Cocuk() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  pid_t pid() const { return pid_; }

 private:
  pid_t pid_ = -1;
};

const olay::Olay* bul(const std::vector<olay::Olay>& l, pid_t pid) {
  for (const auto& o : l)
    if (o.Ham.at("pid") == std::to_string(pid)) return &o;
  return nullptr;
}

TEST(GercekSurecler, YeniProgramOlayi) {
  GeciciKlasor k;
  const fs::path klasor = k.yol() / "Şirket Ürünleri <a&b>";
  fs::create_directories(klasor);
  const std::string program = (klasor / "Ölçüm <1> & aracı").string();
  const std::string silinecek = (klasor / "geçici araç").string();
  fs::copy_file("/bin/sleep", program);
  fs::copy_file("/bin/sleep", silinecek);

  UygulamaToplayici t("PC", {});
  ASSERT_TRUE(t.BazAl());
  Cocuk c(program);
  Cocuk d(silinecek);
  ASSERT_GT(c.pid(), 0);
  ASSERT_GT(d.pid(), 0);
  fs::remove(silinecek);  // the kernel now marks the image " (deleted)"

  auto l = t.Yokla();
  const olay::Olay* o = bul(l, c.pid());
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(o->Tur, "istemci_uygulama");
  EXPECT_EQ(o->Program, "Ölçüm <1> & aracı");
  EXPECT_EQ(o->Yol, program);
  EXPECT_NE(olay::Json(*o).find("\\u003c1\\u003e \\u0026 aracı"), std::string::npos);

  const olay::Olay* s = bul(l, d.pid());
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->Program, "geçici araç");
  EXPECT_EQ(s->Yol, silinecek);

  EXPECT_EQ(bul(t.Yokla(), c.pid()), nullptr);  // seen already
}

TEST(GercekSurecler, SilindiAdliDosya) {
  // A program whose own name ends in " (deleted)" keeps it while it exists.
  GeciciKlasor k;
  const std::string program = (k.yol() / "araç (deleted)").string();
  fs::copy_file("/bin/sleep", program);
  UygulamaToplayici t("PC", {});
  ASSERT_TRUE(t.BazAl());
  Cocuk c(program);
  ASSERT_GT(c.pid(), 0);
  const olay::Olay* o = nullptr;
  auto l = t.Yokla();
  o = bul(l, c.pid());
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(o->Yol, program);
  EXPECT_EQ(o->Program, "araç (deleted)");
}

void yaz(const fs::path& yol, const std::string& metin) {
  fs::create_directories(yol.parent_path());
  std::ofstream(yol, std::ios::binary) << metin;
}

TEST(LinuxOturum, Logind) {
  struct Durum {
    std::string koltuk;  // seats/seat0
    std::string oturumAdi, oturum;
    std::string beklenen;
  };
  const Durum durumlar[] = {
      {"ACTIVE=3\nACTIVE_UID=1000\n", "3", "UID=1000\nUSER=ayşe\nCLASS=user\nACTIVE=1\n", "ayşe"},
      {"ACTIVE=c2\n", "c2", "USER=veli\n", "veli"},
      {"ACTIVE=4\n", "4", "UID=1001\nNAME=zeynep\nCLASS=user\n", "zeynep"},
      {"ACTIVE=5\n", "5", "USER=gdm\nCLASS=greeter\n", ""},  // log-on screen: nobody
      {"ACTIVE=6\n", "6", "USER=ali\nCLASS=lock-screen\n", ""},
      {"ACTIVE_UID=1000\n", "3", "USER=ayse\n", ""},  // no active session
      {"ACTIVE=..\n", "x", "USER=ali\n", ""},  // never leaves the sessions folder
      {"ACTIVE=../x\n", "../x", "USER=ali\n", ""},
      {"ACTIVE=7\n", "8", "USER=ali\n", ""},  // session file missing
  };
  for (const auto& d : durumlar) {
    GeciciKlasor k;
    yaz(k.yol() / "systemd/seats/seat0", d.koltuk);
    yaz(k.yol() / "systemd/sessions" / d.oturumAdi, d.oturum);
    auto kaynak = LinuxOturumKaynagi({.logind = (k.yol() / "systemd").string(),
                                      .utmp = (k.yol() / "yok").string(),
                                      .aktifTerminal = (k.yol() / "yok").string()});
    EXPECT_EQ(aktifKullanici(*kaynak), d.beklenen) << d.koltuk;
    if (auto o = kaynak->KonsolOturumu()) {
      EXPECT_EQ(kaynak->Bilgi(*o, OturumSinifi::AlanAdi), "");
    }
  }
}

utmpx kayit(short tur, const char* satir, const char* kullanici) {
  utmpx k;
  std::memset(&k, 0, sizeof k);
  k.ut_type = tur;
  std::strncpy(k.ut_line, satir, sizeof k.ut_line);
  std::strncpy(k.ut_user, kullanici, sizeof k.ut_user);
  return k;
}

TEST(LinuxOturum, UtmpYedegi) {
  struct Durum {
    std::string aktif;
    std::vector<utmpx> kayitlar;
    std::string beklenen;
  };
  const Durum durumlar[] = {
      {"tty2\n", {kayit(LOGIN_PROCESS, "tty1", "LOGIN"), kayit(USER_PROCESS, "tty2", "veli")}, "veli"},
      {"tty1\n", {kayit(USER_PROCESS, "pts/0", "uzak"), kayit(USER_PROCESS, ":0", "zeynep")}, "zeynep"},
      {"tty3\n", {kayit(USER_PROCESS, "pts/0", "uzak"), kayit(DEAD_PROCESS, "tty3", "eski")}, ""},
      {"", {}, ""},
  };
  for (const auto& d : durumlar) {
    GeciciKlasor k;
    yaz(k.yol() / "active", d.aktif);
    {
      std::ofstream f(k.yol() / "utmp", std::ios::binary);
      for (const auto& r : d.kayitlar) f.write(reinterpret_cast<const char*>(&r), sizeof r);
    }
    auto kaynak = LinuxOturumKaynagi({.logind = (k.yol() / "yok").string(),
                                      .utmp = (k.yol() / "utmp").string(),
                                      .aktifTerminal = (k.yol() / "active").string()});
    EXPECT_EQ(aktifKullanici(*kaynak), d.beklenen) << d.aktif;
  }
}

}  // namespace
}  // namespace izleme
