// Console output on Windows: WriteConsoleW when the handle is a console (so
// Turkish letters show whatever the code page), the UTF-8 bytes when it is a
// pipe or a file.
#include <windows.h>

#include "temel/log.hpp"
#include "temel/metin.hpp"

namespace temel {
namespace {
void yaz(DWORD hangi, std::string_view m) {
  HANDLE h = GetStdHandle(hangi);
  if (h == nullptr || h == INVALID_HANDLE_VALUE) return;
  DWORD kip = 0;
  if (GetConsoleMode(h, &kip)) {
    auto u = Utf16(m);
    DWORD n = 0;
    WriteConsoleW(h, u.data(), static_cast<DWORD>(u.size()), &n, nullptr);
    return;
  }
  while (!m.empty()) {
    DWORD n = 0;
    if (!WriteFile(h, m.data(), static_cast<DWORD>(m.size()), &n, nullptr) || n == 0) return;
    m.remove_prefix(n);
  }
}
}  // namespace
void StdoutYaz(std::string_view m) { yaz(STD_OUTPUT_HANDLE, m); }
void StderrYaz(std::string_view m) { yaz(STD_ERROR_HANDLE, m); }
}  // namespace temel
