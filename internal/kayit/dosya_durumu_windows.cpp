// The handle's information is current even while another handle appends;
// the open shares read, write and delete so it never disturbs the writer or
// a pruner.
#include <windows.h>

#include <string>

#include "kayit/dosya_durumu.hpp"
#include "temel/metin.hpp"

namespace kayit {

namespace {
struct Tutamac {
  HANDLE h;
  ~Tutamac() {
    if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
  }
};
}  // namespace

temel::Sonuc<DosyaDurumu> dosyaDurumu(std::string_view yol) {
  std::u16string g = temel::Utf16(yol);
  Tutamac t{CreateFileW(reinterpret_cast<const wchar_t*>(g.c_str()), FILE_READ_ATTRIBUTES,
                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                        FILE_ATTRIBUTE_NORMAL, nullptr)};
  if (t.h == INVALID_HANDLE_VALUE)
    return temel::SarVer("açılamadı: " + std::string(yol) + ": %w", temel::SonSistemHatasi());
  BY_HANDLE_FILE_INFORMATION b{};
  if (!GetFileInformationByHandle(t.h, &b))
    return temel::SarVer("açılamadı: " + std::string(yol) + ": %w", temel::SonSistemHatasi());
  DosyaDurumu d;
  d.boyut = (static_cast<uint64_t>(b.nFileSizeHigh) << 32) | b.nFileSizeLow;
  d.degisme = static_cast<int64_t>((static_cast<uint64_t>(b.ftLastWriteTime.dwHighDateTime) << 32) |
                                   b.ftLastWriteTime.dwLowDateTime);
  d.kimlik = (static_cast<uint64_t>(b.nFileIndexHigh) << 32) | b.nFileIndexLow;
  d.aygit = b.dwVolumeSerialNumber;
  return d;
}

}  // namespace kayit
