// Test child processes on Windows: CreateProcessW in a new process group
// (so Ctrl+Break reaches it alone) with output to a file, TerminateProcess,
// and a bounded wait. Handles are owned and closed however the test ends.
#include <windows.h>

#include <thread>

#include "surec.hpp"
#include "temel/metin.hpp"
#include "temel/surec.hpp"

namespace testdestek {

namespace {
std::wstring genis(std::string_view s) {
  auto u = temel::Utf16(s);
  return std::wstring(u.begin(), u.end());
}
}  // namespace

struct Cocuk::Ic {
  PROCESS_INFORMATION pi{};
  std::optional<int> durum;
  ~Ic() {
    if (pi.hProcess) CloseHandle(pi.hProcess);
    if (pi.hThread) CloseHandle(pi.hThread);
  }
};

Cocuk::Cocuk() = default;
Cocuk::Cocuk(Cocuk&&) noexcept = default;
Cocuk& Cocuk::operator=(Cocuk&&) noexcept = default;
Cocuk::~Cocuk() {
  if (ic_ && ic_->pi.hProcess && !ic_->durum) {
    Oldur();
    Bekle(std::chrono::seconds(10));
  }
}

temel::Sonuc<Cocuk> Cocuk::Baslat(const std::string& program, const std::vector<std::string>& argumanlar,
                                  const std::string& ciktiDosyasi) {
  SECURITY_ATTRIBUTES sa{sizeof sa, nullptr, TRUE};
  HANDLE cikti = CreateFileW(genis(ciktiDosyasi).c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, &sa,
                             OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (cikti == INVALID_HANDLE_VALUE) return temel::HataVer(temel::SonSistemHatasi());
  STARTUPINFOW si{};
  si.cb = sizeof si;
  si.dwFlags = STARTF_USESTDHANDLES;
  si.hStdOutput = cikti;
  si.hStdError = cikti;
  si.hStdInput = nullptr;
  std::wstring satir = genis(temel::WindowsKomutSatiri(program, argumanlar));
  auto c = Cocuk();
  c.ic_ = std::make_unique<Ic>();
  BOOL ok = CreateProcessW(nullptr, satir.data(), nullptr, nullptr, TRUE, CREATE_NEW_PROCESS_GROUP, nullptr, nullptr,
                           &si, &c.ic_->pi);
  DWORD e = GetLastError();
  CloseHandle(cikti);
  if (!ok) return temel::HataVer(temel::SistemHatasi(static_cast<long>(e)));
  return c;
}

uint32_t Cocuk::Pid() const { return ic_ ? ic_->pi.dwProcessId : 0; }

temel::Durum Cocuk::Kes() {
  if (!ic_ || !GenerateConsoleCtrlEvent(CTRL_BREAK_EVENT, ic_->pi.dwProcessId))
    return temel::HataVer(temel::SonSistemHatasi());
  return {};
}

void Cocuk::Oldur() {
  if (ic_ && ic_->pi.hProcess && !ic_->durum) TerminateProcess(ic_->pi.hProcess, 137);
}

std::optional<int> Cocuk::Bekle(std::chrono::milliseconds sinir) {
  if (!ic_ || !ic_->pi.hProcess) return std::nullopt;
  if (ic_->durum) return ic_->durum;
  if (WaitForSingleObject(ic_->pi.hProcess, static_cast<DWORD>(sinir.count())) != WAIT_OBJECT_0) return std::nullopt;
  DWORD kod = 0;
  GetExitCodeProcess(ic_->pi.hProcess, &kod);
  ic_->durum = static_cast<int>(kod);
  return ic_->durum;
}

}  // namespace testdestek
