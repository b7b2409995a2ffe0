// CreateProcessW of this program's own file; the extra variable is set in
// this process's environment, which the child inherits, and removed again.
#include <windows.h>

#include "kayit/cocuk.hpp"
#include "temel/metin.hpp"
#include "temel/surec.hpp"

namespace kayit::test {

namespace {
// Starts this executable again as a child and returns an object owning its process handle; Oldur
// terminates the child, waits for its end and closes the handle, then clears it so that the
// destructor's own call does nothing more, while the thread handle is closed straight away in the
// constructor.
class WindowsCocuk final : public Cocuk {
 public:
  WindowsCocuk(HANDLE surec, HANDLE is) : surec_(surec) { CloseHandle(is); }
  ~WindowsCocuk() override { (void)Oldur(); }
  temel::Durum Oldur() override {
    if (!surec_) return {};
    TerminateProcess(surec_, 1);
    WaitForSingleObject(surec_, INFINITE);
    CloseHandle(surec_);
    surec_ = nullptr;
    return {};
  }

 private:
  HANDLE surec_;
};

std::wstring genis(std::string_view s) {
  auto u = temel::Utf16(s);
  return std::wstring(u.begin(), u.end());
}
}  // namespace

temel::Sonuc<std::unique_ptr<Cocuk>> cocukBaslat(const std::vector<std::string>& argumanlar, const std::string& ad,
                                                 const std::string& deger) {
  wchar_t yol[MAX_PATH * 4];
  DWORD n = GetModuleFileNameW(nullptr, yol, static_cast<DWORD>(std::size(yol)));
  // When the buffer is too small GetModuleFileNameW returns the buffer's size, so a count that
  // reaches it means a cut path.
  if (n == 0 || n >= std::size(yol)) return temel::HataVer(temel::SonSistemHatasi());
  std::u16string y16(reinterpret_cast<const char16_t*>(yol), n);
  std::wstring satir = genis(temel::WindowsKomutSatiri(temel::Utf8(y16), argumanlar));
  std::wstring wad = genis(ad);
  SetEnvironmentVariableW(wad.c_str(), genis(deger).c_str());
  STARTUPINFOW si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  BOOL ok = CreateProcessW(yol, satir.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr, &si, &pi);
  // Read before the variable is removed, because that call can overwrite the last error.
  DWORD hata = GetLastError();
  SetEnvironmentVariableW(wad.c_str(), nullptr);
  if (!ok) return temel::HataVer(temel::SistemHatasi(static_cast<long>(hata)));
  return std::unique_ptr<Cocuk>(new WindowsCocuk(pi.hProcess, pi.hThread));
}

}  // namespace kayit::test
