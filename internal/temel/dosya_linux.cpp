// Files on Linux: open(2) with O_CLOEXEC, modes 0600/0644 and 0700/0755,
// fdatasync for durability, rename(2) plus a folder fsync for atomic replace.
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

#include "temel/dosya.hpp"

namespace temel {

namespace ic {
extern const char kYolAyraci = '/';
}

Hata SistemHatasi(long kod) { return Hata(std::strerror(static_cast<int>(kod)), kod); }
Hata SonSistemHatasi() { return SistemHatasi(errno); }

namespace {
Hata islemHatasi(std::string_view islem, std::string_view yol, int kod) {
  return Hata(std::string(islem) + " " + std::string(yol) + ": " + std::strerror(kod), kod);
}

class Fd {
 public:
  explicit Fd(int fd = -1) : fd_(fd) {}
  Fd(Fd&& o) noexcept : fd_(o.fd_) { o.fd_ = -1; }
  Fd& operator=(Fd&& o) noexcept {
    if (this != &o) {
      kapat();
      fd_ = o.fd_;
      o.fd_ = -1;
    }
    return *this;
  }
  ~Fd() { kapat(); }
  int get() const { return fd_; }
  int birak() {
    int f = fd_;
    fd_ = -1;
    return f;
  }
  int kapat() {
    int r = 0;
    if (fd_ >= 0) r = ::close(fd_);
    fd_ = -1;
    return r;
  }

 private:
  int fd_;
};

Durum hepsiniYaz(int fd, std::string_view veri, std::string_view yol) {
  const char* p = veri.data();
  size_t kalan = veri.size();
  while (kalan > 0) {
    ssize_t n = ::write(fd, p, kalan);
    if (n < 0) {
      if (errno == EINTR) continue;
      return HataVer(islemHatasi("yazılamadı:", yol, errno));
    }
    p += n;
    kalan -= static_cast<size_t>(n);
  }
  return {};
}
}  // namespace

bool YokHatasiMi(const Hata& h) { return h.Kod() == ENOENT; }

Sonuc<std::string> DosyaOku(std::string_view yol) {
  std::string y(yol);
  Fd fd(::open(y.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.get() < 0) return HataVer(islemHatasi("açılamadı:", yol, errno));
  std::string icerik;
  char tampon[65536];
  for (;;) {
    ssize_t n = ::read(fd.get(), tampon, sizeof tampon);
    if (n < 0) {
      if (errno == EINTR) continue;
      return HataVer(islemHatasi("okunamadı:", yol, errno));
    }
    if (n == 0) break;
    icerik.append(tampon, static_cast<size_t>(n));
  }
  return icerik;
}

Durum KlasorOlustur(std::string_view yol, bool sahipOnly) {
  if (yol.empty()) return {};
  std::string y(yol);
  // Create each missing component, like mkdir -p.
  for (size_t i = 1; i <= y.size(); ++i) {
    if (i == y.size() || y[i] == '/') {
      std::string parca = y.substr(0, i);
      if (::mkdir(parca.c_str(), sahipOnly ? 0700 : 0755) != 0 && errno != EEXIST)
        return HataVer(islemHatasi("klasör oluşturulamadı:", parca, errno));
    }
  }
  struct stat st{};
  if (::stat(y.c_str(), &st) != 0) return HataVer(islemHatasi("klasör oluşturulamadı:", y, errno));
  if (!S_ISDIR(st.st_mode)) return HataVer(islemHatasi("klasör oluşturulamadı:", y, ENOTDIR));
  return {};
}

Durum AtomikYaz(std::string_view yol, std::string_view icerik, bool sahipOnly) {
  std::string hedef(yol);
  std::string gecici = hedef + ".yeni";
  mode_t kip = sahipOnly ? 0600 : 0644;
  {
    Fd fd(::open(gecici.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, kip));
    if (fd.get() < 0) return HataVer(islemHatasi("açılamadı:", gecici, errno));
    if (::fchmod(fd.get(), kip) != 0) return HataVer(islemHatasi("izin verilemedi:", gecici, errno));
    if (auto r = hepsiniYaz(fd.get(), icerik, gecici); !r) return r;
    if (::fsync(fd.get()) != 0) return HataVer(islemHatasi("diske yazılamadı:", gecici, errno));
    if (fd.kapat() != 0) return HataVer(islemHatasi("kapatılamadı:", gecici, errno));
  }
  if (::rename(gecici.c_str(), hedef.c_str()) != 0) return HataVer(islemHatasi("yeniden adlandırılamadı:", hedef, errno));
  // Make the rename itself durable; a failure here does not undo it.
  auto klasor = Yol(hedef).parent_path();
  std::string k = klasor.empty() ? "." : YolMetni(klasor);
  Fd kfd(::open(k.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (kfd.get() >= 0) (void)::fsync(kfd.get());
  return {};
}

Durum DosyaSil(std::string_view yol) {
  std::string y(yol);
  if (::unlink(y.c_str()) != 0 && errno != ENOENT) return HataVer(islemHatasi("silinemedi:", yol, errno));
  return {};
}

struct Dosya::Ic {
  Fd fd;
  std::string yol;
};

Sonuc<Dosya> Dosya::Ac(std::string_view yol, Secenek s) {
  std::string y(yol);
  int bayrak = O_CLOEXEC;
  switch (s.kip) {
    case Kip::Oku: bayrak |= O_RDONLY; break;
    case Kip::OkuYaz: bayrak |= O_RDWR; break;
    case Kip::Ekle: bayrak |= O_WRONLY | O_APPEND | O_CREAT; break;
  }
  int fd = ::open(y.c_str(), bayrak, s.sahipOnly ? 0600 : 0644);
  if (fd < 0) return HataVer(islemHatasi("açılamadı:", yol, errno));
  Dosya d;
  d.ic_ = std::make_unique<Ic>();
  d.ic_->fd = Fd(fd);
  d.ic_->yol = y;
  return d;
}

Dosya::Dosya(Dosya&&) noexcept = default;
Dosya& Dosya::operator=(Dosya&&) noexcept = default;
Dosya::~Dosya() = default;

bool Dosya::Acik() const { return ic_ && ic_->fd.get() >= 0; }

Durum Dosya::Yaz(std::string_view veri) {
  if (!Acik()) return HataVer("dosya açık değil");
  return hepsiniYaz(ic_->fd.get(), veri, ic_->yol);
}

Sonuc<size_t> Dosya::Oku(char* hedef, size_t n) {
  if (!Acik()) return HataVer("dosya açık değil");
  for (;;) {
    ssize_t r = ::read(ic_->fd.get(), hedef, n);
    if (r >= 0) return static_cast<size_t>(r);
    if (errno != EINTR) return HataVer(islemHatasi("okunamadı:", ic_->yol, errno));
  }
}

Sonuc<uint64_t> Dosya::Boyut() const {
  if (!Acik()) return HataVer("dosya açık değil");
  struct stat st{};
  if (::fstat(ic_->fd.get(), &st) != 0) return HataVer(islemHatasi("boyut okunamadı:", ic_->yol, errno));
  return static_cast<uint64_t>(st.st_size);
}

Durum Dosya::Konum(uint64_t konum) {
  if (!Acik()) return HataVer("dosya açık değil");
  if (::lseek(ic_->fd.get(), static_cast<off_t>(konum), SEEK_SET) < 0)
    return HataVer(islemHatasi("konumlanamadı:", ic_->yol, errno));
  return {};
}

Durum Dosya::Kes(uint64_t boyut) {
  if (!Acik()) return HataVer("dosya açık değil");
  if (::ftruncate(ic_->fd.get(), static_cast<off_t>(boyut)) != 0)
    return HataVer(islemHatasi("kısaltılamadı:", ic_->yol, errno));
  return {};
}

Durum Dosya::Esitle() {
  if (!Acik()) return HataVer("dosya açık değil");
  if (::fdatasync(ic_->fd.get()) != 0) return HataVer(islemHatasi("diske yazılamadı:", ic_->yol, errno));
  return {};
}

Durum Dosya::Kapat() {
  if (!Acik()) return {};
  std::string yol = ic_->yol;
  if (ic_->fd.kapat() != 0) return HataVer(islemHatasi("kapatılamadı:", yol, errno));
  return {};
}

}  // namespace temel
