// Console session on Linux. logind first: the seat0 file names the active
// session, whose file gives the user; greeter and lock-screen sessions count
// as nobody, the way the Windows log-on screen has no user. Without logind,
// utmp: the user-process entry on the active virtual terminal, else one on a
// graphical display (":0"). Everything is read fresh per call and nothing is
// shared, so concurrent callers need no lock.
#include "izleme/oturum_linux.hpp"

#include <utmpx.h>

#include <cstring>
#include <fstream>
#include <sstream>

#include "temel/metin.hpp"

namespace izleme {

namespace {

constexpr std::string_view UtmpOnEki = "utmp:";

std::optional<std::string> dosyaMetni(const std::string& yol) {
  std::ifstream f(yol, std::ios::binary);
  if (!f) return std::nullopt;
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

// Value of KEY= in logind's line-per-key files; empty when absent.
std::string anahtarDegeri(std::string_view metin, std::string_view anahtar) {
  for (const auto& satir : temel::Bol(metin, '\n')) {
    std::string_view s = satir;
    if (s.size() > anahtar.size() && s.substr(0, anahtar.size()) == anahtar && s[anahtar.size()] == '=')
      return std::string(temel::Kirp(s.substr(anahtar.size() + 1)));
  }
  return {};
}

// A session name that cannot leave the sessions folder.
bool gecerliOturumAdi(std::string_view ad) {
  return !ad.empty() && ad != "." && ad != ".." && ad.find('/') == std::string_view::npos &&
         ad.find('\0') == std::string_view::npos;
}

std::string alan(const char* p, size_t n) { return std::string(p, strnlen(p, n)); }

class LinuxKaynak final : public OturumKaynagi {
 public:
  explicit LinuxKaynak(LinuxOturumYollari y) : y_(std::move(y)) {}

  std::optional<std::string> KonsolOturumu() const override {
    if (auto koltuk = dosyaMetni(y_.logind + "/seats/seat0")) {
      std::string aktif = anahtarDegeri(*koltuk, "ACTIVE");
      if (aktif.empty()) return std::nullopt;
      return aktif;
    }
    auto satir = utmpSatiri();
    if (!satir) return std::nullopt;
    return std::string(UtmpOnEki) + *satir;
  }

  std::string Bilgi(std::string_view oturum, OturumSinifi sinif) const override {
    if (sinif != OturumSinifi::KullaniciAdi) return {};
    if (temel::BasliyorMu(oturum, UtmpOnEki)) return utmpKullanicisi(oturum.substr(UtmpOnEki.size()));
    if (!gecerliOturumAdi(oturum)) return {};
    auto metin = dosyaMetni(y_.logind + "/sessions/" + std::string(oturum));
    if (!metin) return {};
    std::string sinifAdi = anahtarDegeri(*metin, "CLASS");
    if (!sinifAdi.empty() && !temel::BasliyorMu(sinifAdi, "user")) return {};
    std::string ad = anahtarDegeri(*metin, "USER");
    if (ad.empty()) ad = anahtarDegeri(*metin, "NAME");
    return ad;
  }

 private:
  template <class F>
  void utmpGez(F&& f) const {
    std::ifstream dosya(y_.utmp, std::ios::binary);
    utmpx k;
    while (dosya.read(reinterpret_cast<char*>(&k), sizeof k)) {
      if (k.ut_type == USER_PROCESS && k.ut_user[0] != '\0' && !f(k)) return;
    }
  }

  // The terminal line of the console user's utmp entry.
  std::optional<std::string> utmpSatiri() const {
    std::string aktif;
    if (auto m = dosyaMetni(y_.aktifTerminal)) aktif = temel::KirpMetin(*m);
    std::optional<std::string> terminal, ekran;
    utmpGez([&](const utmpx& k) {
      std::string satir = alan(k.ut_line, sizeof k.ut_line);
      if (!aktif.empty() && satir == aktif) {
        terminal = satir;
        return false;
      }
      if (!ekran && temel::BasliyorMu(satir, ":")) ekran = satir;
      return true;
    });
    return terminal ? terminal : ekran;
  }

  std::string utmpKullanicisi(std::string_view satir) const {
    std::string ad;
    utmpGez([&](const utmpx& k) {
      if (alan(k.ut_line, sizeof k.ut_line) != satir) return true;
      ad = alan(k.ut_user, sizeof k.ut_user);
      return false;
    });
    return ad;
  }

  LinuxOturumYollari y_;
};

}  // namespace

std::shared_ptr<const OturumKaynagi> LinuxOturumKaynagi(LinuxOturumYollari yollar) {
  return std::make_shared<const LinuxKaynak>(std::move(yollar));
}

std::shared_ptr<const OturumKaynagi> SistemOturumKaynagi() {
  static const auto kaynak = LinuxOturumKaynagi({});
  return kaynak;
}

std::string oturumBilgisi(std::string_view oturum, OturumSinifi sinif) {
  return SistemOturumKaynagi()->Bilgi(oturum, sinif);
}

}  // namespace izleme
