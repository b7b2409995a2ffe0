// Host name (the DNS host name, as other tools show it) and executable path
// on Windows.
#include <windows.h>

#include "temel/metin.hpp"
#include "temel/sistem.hpp"

namespace temel {

std::string HostAdi() {
  wchar_t b[256];
  DWORD n = 256;
  if (!GetComputerNameExW(ComputerNamePhysicalDnsHostname, b, &n)) return {};
  return Utf8(std::u16string_view(reinterpret_cast<char16_t*>(b), n));
}

Sonuc<std::string> CalistirilabilirYolu() {
  std::wstring b(1024, L'\0');
  for (;;) {
    DWORD n = GetModuleFileNameW(nullptr, b.data(), static_cast<DWORD>(b.size()));
    if (n == 0) return HataVer(SonSistemHatasi());
    if (n < b.size()) return Utf8(std::u16string_view(reinterpret_cast<char16_t*>(b.data()), n));
    if (b.size() >= 32768) return HataVer("çalıştırılabilir yol çok uzun");
    b.resize(b.size() * 2);
  }
}

}  // namespace temel
