// The process table from /proc. The listing gives identifiers only (the name
// is known only with the path); the path is the target of /proc/<pid>/exe,
// read whole whatever its length. A target may hold any byte but "/" and NUL
// in its names; the kernel appends " (deleted)" when the file has been
// removed, and that mark is dropped unless a file of exactly that name is the
// running image, so the name stays the program's own.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <charconv>
#include <memory>

#include "izleme/uygulama.hpp"
#include "temel/metin.hpp"

namespace izleme {

namespace {

struct KlasorKapat {
  void operator()(DIR* d) const { closedir(d); }
};

constexpr std::string_view SilindiIsareti = " (deleted)";

std::optional<uint32_t> pidAdi(const char* ad) {
  std::string_view s(ad);
  uint32_t pid = 0;
  auto [son, hata] = std::from_chars(s.data(), s.data() + s.size(), pid);
  if (s.empty() || hata != std::errc() || son != s.data() + s.size()) return std::nullopt;
  return pid;
}

std::optional<std::string> baglantiHedefi(const std::string& yol) {
  std::string tampon(256, '\0');
  for (;;) {
    ssize_t n = readlink(yol.c_str(), tampon.data(), tampon.size());
    if (n < 0) return std::nullopt;
    if (static_cast<size_t>(n) < tampon.size()) {
      tampon.resize(static_cast<size_t>(n));
      return tampon;
    }
    tampon.resize(tampon.size() * 2);
  }
}

class ProcKaynagi final : public SurecKaynagi {
 public:
  temel::Sonuc<std::vector<SurecGirdisi>> Listele() override {
    std::unique_ptr<DIR, KlasorKapat> d(opendir("/proc"));
    if (!d) return temel::SarVer("süreç listesi alınamadı: %w", temel::SonSistemHatasi());
    std::vector<SurecGirdisi> liste;
    while (dirent* g = readdir(d.get())) {
      if (auto pid = pidAdi(g->d_name)) liste.push_back({*pid, {}});
    }
    return liste;
  }

  std::string Yol(uint32_t pid) override {
    const std::string exe = "/proc/" + std::to_string(pid) + "/exe";
    auto hedef = baglantiHedefi(exe);
    if (!hedef) return {};
    if (temel::BitiyorMu(*hedef, SilindiIsareti)) {
      struct stat calisan {}, adli {};
      bool ayniDosya = stat(exe.c_str(), &calisan) == 0 && stat(hedef->c_str(), &adli) == 0 &&
                       calisan.st_dev == adli.st_dev && calisan.st_ino == adli.st_ino;
      if (!ayniDosya) hedef->resize(hedef->size() - SilindiIsareti.size());
    }
    return *hedef;
  }
};

}  // namespace

std::shared_ptr<SurecKaynagi> SistemSurecKaynagi() { return std::make_shared<ProcKaynagi>(); }

}  // namespace izleme
