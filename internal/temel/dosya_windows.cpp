// Files on Windows: wide-character paths, every handle shares read, write and
// delete, "owner only" is a protected DACL granting full access to SYSTEM,
// Administrators and the owner, FlushFileBuffers for durability and
// MoveFileExW(REPLACE_EXISTING | WRITE_THROUGH) with a short retry for
// atomic replace.
#include <windows.h>
#include <sddl.h>

#include <algorithm>
#include <thread>

#include "temel/dosya.hpp"
#include "temel/metin.hpp"

namespace temel {

namespace ic {
extern const char kYolAyraci = '\\';
}

namespace {

std::wstring genis(std::string_view s) {
  auto u = Utf16(s);
  return std::wstring(u.begin(), u.end());
}

std::string mesajMetni(DWORD kod) {
  wchar_t* tampon = nullptr;
  DWORD n = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                           nullptr, kod, 0, reinterpret_cast<wchar_t*>(&tampon), 0, nullptr);
  std::string m;
  if (n && tampon) m = KirpMetin(Utf8(std::u16string_view(reinterpret_cast<char16_t*>(tampon), n)));
  if (tampon) LocalFree(tampon);
  if (m.empty()) m = "sistem hatası " + std::to_string(kod);
  return m;
}

Hata islemHatasi(std::string_view islem, std::string_view yol, DWORD kod) {
  return Hata(std::string(islem) + " " + std::string(yol) + ": " + mesajMetni(kod), static_cast<long>(kod));
}

struct Tutamac {
  HANDLE h = INVALID_HANDLE_VALUE;
  Tutamac() = default;
  explicit Tutamac(HANDLE x) : h(x) {}
  Tutamac(Tutamac&& o) noexcept : h(o.h) { o.h = INVALID_HANDLE_VALUE; }
  Tutamac& operator=(Tutamac&& o) noexcept {
    if (this != &o) {
      kapat();
      h = o.h;
      o.h = INVALID_HANDLE_VALUE;
    }
    return *this;
  }
  ~Tutamac() { kapat(); }
  bool gecerli() const { return h != INVALID_HANDLE_VALUE && h != nullptr; }
  BOOL kapat() {
    BOOL r = TRUE;
    if (gecerli()) r = CloseHandle(h);
    h = INVALID_HANDLE_VALUE;
    return r;
  }
};

// Security attributes with a protected DACL (no inherited entries).
class SahipGuvenligi {
 public:
  explicit SahipGuvenligi(bool klasor) {
    const wchar_t* sddl = klasor ? L"D:P(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)(A;OICI;FA;;;OW)"
                                 : L"D:P(A;;FA;;;SY)(A;;FA;;;BA)(A;;FA;;;OW)";
    if (ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl, SDDL_REVISION_1, &sd_, nullptr)) {
      sa_.nLength = sizeof sa_;
      sa_.lpSecurityDescriptor = sd_;
      sa_.bInheritHandle = FALSE;
    }
  }
  ~SahipGuvenligi() {
    if (sd_) LocalFree(sd_);
  }
  SahipGuvenligi(const SahipGuvenligi&) = delete;
  SahipGuvenligi& operator=(const SahipGuvenligi&) = delete;
  SECURITY_ATTRIBUTES* al() { return sd_ ? &sa_ : nullptr; }

 private:
  PSECURITY_DESCRIPTOR sd_ = nullptr;
  SECURITY_ATTRIBUTES sa_{};
};

constexpr DWORD kPaylasim = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

Durum hepsiniYaz(HANDLE h, std::string_view veri, std::string_view yol) {
  const char* p = veri.data();
  size_t kalan = veri.size();
  while (kalan > 0) {
    DWORD parca = kalan > 0x40000000 ? 0x40000000 : static_cast<DWORD>(kalan);
    DWORD yazilan = 0;
    if (!WriteFile(h, p, parca, &yazilan, nullptr)) return HataVer(islemHatasi("yazılamadı:", yol, GetLastError()));
    p += yazilan;
    kalan -= yazilan;
  }
  return {};
}

}  // namespace

Hata SistemHatasi(long kod) { return Hata(mesajMetni(static_cast<DWORD>(kod)), kod); }
Hata SonSistemHatasi() { return SistemHatasi(static_cast<long>(GetLastError())); }

bool YokHatasiMi(const Hata& h) { return h.Kod() == ERROR_FILE_NOT_FOUND || h.Kod() == ERROR_PATH_NOT_FOUND; }

Sonuc<std::string> DosyaOku(std::string_view yol) {
  Tutamac h(CreateFileW(genis(yol).c_str(), GENERIC_READ, kPaylasim, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                        nullptr));
  if (!h.gecerli()) return HataVer(islemHatasi("açılamadı:", yol, GetLastError()));
  std::string icerik;
  char tampon[65536];
  for (;;) {
    DWORD n = 0;
    if (!ReadFile(h.h, tampon, sizeof tampon, &n, nullptr)) return HataVer(islemHatasi("okunamadı:", yol, GetLastError()));
    if (n == 0) break;
    icerik.append(tampon, n);
  }
  return icerik;
}

Durum KlasorOlustur(std::string_view yol, bool sahipOnly) {
  if (yol.empty()) return {};
  std::string y(yol);
  for (auto& c : y)
    if (c == '/') c = '\\';
  SahipGuvenligi guv(true);
  for (size_t i = 1; i <= y.size(); ++i) {
    if (i == y.size() || y[i] == '\\') {
      std::string parca = y.substr(0, i);
      if (parca.size() == 2 && parca[1] == ':') continue;  // drive root
      if (parca.size() >= 2 && parca[0] == '\\' && parca[1] == '\\' && std::count(parca.begin(), parca.end(), '\\') < 4)
        continue;  // \\server\share
      if (!CreateDirectoryW(genis(parca).c_str(), sahipOnly ? guv.al() : nullptr)) {
        DWORD e = GetLastError();
        if (e != ERROR_ALREADY_EXISTS && e != ERROR_ACCESS_DENIED) return HataVer(islemHatasi("klasör oluşturulamadı:", parca, e));
      }
    }
  }
  DWORD a = GetFileAttributesW(genis(y).c_str());
  if (a == INVALID_FILE_ATTRIBUTES) return HataVer(islemHatasi("klasör oluşturulamadı:", y, GetLastError()));
  if (!(a & FILE_ATTRIBUTE_DIRECTORY)) return HataVer(islemHatasi("klasör oluşturulamadı:", y, ERROR_DIRECTORY));
  return {};
}

Durum AtomikYaz(std::string_view yol, std::string_view icerik, bool sahipOnly) {
  std::string hedef(yol);
  std::string gecici = hedef + ".yeni";
  SahipGuvenligi guv(false);
  {
    Tutamac h(CreateFileW(genis(gecici).c_str(), GENERIC_WRITE, kPaylasim, sahipOnly ? guv.al() : nullptr,
                          CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!h.gecerli()) return HataVer(islemHatasi("açılamadı:", gecici, GetLastError()));
    if (auto r = hepsiniYaz(h.h, icerik, gecici); !r) return r;
    if (!FlushFileBuffers(h.h)) return HataVer(islemHatasi("diske yazılamadı:", gecici, GetLastError()));
    if (!h.kapat()) return HataVer(islemHatasi("kapatılamadı:", gecici, GetLastError()));
  }
  DWORD e = 0;
  for (int deneme = 0; deneme < 20; ++deneme) {
    if (MoveFileExW(genis(gecici).c_str(), genis(hedef).c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
      return {};
    e = GetLastError();
    if (e != ERROR_ACCESS_DENIED && e != ERROR_SHARING_VIOLATION && e != ERROR_LOCK_VIOLATION) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
  }
  return HataVer(islemHatasi("yeniden adlandırılamadı:", hedef, e));
}

Durum DosyaSil(std::string_view yol) {
  if (!DeleteFileW(genis(yol).c_str())) {
    DWORD e = GetLastError();
    if (e != ERROR_FILE_NOT_FOUND && e != ERROR_PATH_NOT_FOUND) return HataVer(islemHatasi("silinemedi:", yol, e));
  }
  return {};
}

struct Dosya::Ic {
  Tutamac h;
  std::string yol;
  bool ekle = false;
};

Sonuc<Dosya> Dosya::Ac(std::string_view yol, Secenek s) {
  DWORD erisim = 0, olustur = OPEN_EXISTING;
  switch (s.kip) {
    case Kip::Oku: erisim = GENERIC_READ; break;
    case Kip::OkuYaz: erisim = GENERIC_READ | GENERIC_WRITE; break;
    case Kip::Ekle:
      erisim = GENERIC_WRITE;
      olustur = OPEN_ALWAYS;
      break;
  }
  SahipGuvenligi guv(false);
  HANDLE h = CreateFileW(genis(yol).c_str(), erisim, kPaylasim,
                         (s.kip == Kip::Ekle && s.sahipOnly) ? guv.al() : nullptr, olustur, FILE_ATTRIBUTE_NORMAL,
                         nullptr);
  if (h == INVALID_HANDLE_VALUE) return HataVer(islemHatasi("açılamadı:", yol, GetLastError()));
  Dosya d;
  d.ic_ = std::make_unique<Ic>();
  d.ic_->h = Tutamac(h);
  d.ic_->yol = std::string(yol);
  d.ic_->ekle = s.kip == Kip::Ekle;
  return d;
}

Dosya::Dosya(Dosya&&) noexcept = default;
Dosya& Dosya::operator=(Dosya&&) noexcept = default;
Dosya::~Dosya() = default;

bool Dosya::Acik() const { return ic_ && ic_->h.gecerli(); }

Durum Dosya::Yaz(std::string_view veri) {
  if (!Acik()) return HataVer("dosya açık değil");
  if (ic_->ekle) {
    // This process is the only writer of its append files; every write goes
    // to the current end.
    LARGE_INTEGER sifir{};
    if (!SetFilePointerEx(ic_->h.h, sifir, nullptr, FILE_END))
      return HataVer(islemHatasi("konumlanamadı:", ic_->yol, GetLastError()));
  }
  return hepsiniYaz(ic_->h.h, veri, ic_->yol);
}

Sonuc<size_t> Dosya::Oku(char* hedef, size_t n) {
  if (!Acik()) return HataVer("dosya açık değil");
  DWORD okunan = 0;
  DWORD parca = n > 0x40000000 ? 0x40000000 : static_cast<DWORD>(n);
  if (!ReadFile(ic_->h.h, hedef, parca, &okunan, nullptr)) {
    DWORD e = GetLastError();
    if (e == ERROR_HANDLE_EOF) return size_t{0};
    return HataVer(islemHatasi("okunamadı:", ic_->yol, e));
  }
  return static_cast<size_t>(okunan);
}

Sonuc<uint64_t> Dosya::Boyut() const {
  if (!Acik()) return HataVer("dosya açık değil");
  LARGE_INTEGER b{};
  if (!GetFileSizeEx(ic_->h.h, &b)) return HataVer(islemHatasi("boyut okunamadı:", ic_->yol, GetLastError()));
  return static_cast<uint64_t>(b.QuadPart);
}

Durum Dosya::Konum(uint64_t konum) {
  if (!Acik()) return HataVer("dosya açık değil");
  LARGE_INTEGER k{};
  k.QuadPart = static_cast<LONGLONG>(konum);
  if (!SetFilePointerEx(ic_->h.h, k, nullptr, FILE_BEGIN))
    return HataVer(islemHatasi("konumlanamadı:", ic_->yol, GetLastError()));
  return {};
}

Durum Dosya::Kes(uint64_t boyut) {
  if (auto r = Konum(boyut); !r) return r;
  if (!SetEndOfFile(ic_->h.h)) return HataVer(islemHatasi("kısaltılamadı:", ic_->yol, GetLastError()));
  return {};
}

Durum Dosya::Esitle() {
  if (!Acik()) return HataVer("dosya açık değil");
  if (!FlushFileBuffers(ic_->h.h)) return HataVer(islemHatasi("diske yazılamadı:", ic_->yol, GetLastError()));
  return {};
}

Durum Dosya::Kapat() {
  if (!Acik()) return {};
  if (!ic_->h.kapat()) return HataVer(islemHatasi("kapatılamadı:", ic_->yol, GetLastError()));
  return {};
}

}  // namespace temel
