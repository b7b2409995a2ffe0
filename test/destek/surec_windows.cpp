// Test child processes on Windows: CreateProcessW with a console of its own
// (so that a Ctrl+C can be sent to it alone) and output to a file,
// TerminateProcess, and a bounded wait. Handles are owned and closed however
// the test ends.
#include <windows.h>

#include <thread>

#include "surec.hpp"
#include "temel/dosya.hpp"
#include "temel/metin.hpp"
#include "temel/sistem.hpp"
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
  BOOL ok = CreateProcessW(nullptr, satir.data(), nullptr, nullptr, TRUE, CREATE_NEW_CONSOLE, nullptr, nullptr,
                           &si, &c.ic_->pi);
  DWORD e = GetLastError();
  CloseHandle(cikti);
  if (!ok) return temel::HataVer(temel::SistemHatasi(static_cast<long>(e)));
  return c;
}

uint32_t Cocuk::Pid() const { return ic_ ? ic_->pi.dwProcessId : 0; }

temel::Durum Cocuk::Kes() {
  // A Ctrl+C goes to every process of a console. The sender joins the
  // child's console; it is a small program of its own (kv_kes beside this
  // one), since the event sent from a busy test process was seen to get lost
  // under Wine.
  if (!ic_) return temel::HataVer("süreç yok");
  auto exe = temel::CalistirilabilirYolu();
  if (!exe) return std::unexpected(exe.error());
  auto kes = temel::YolBirlestir(temel::YolMetni(temel::Yol(*exe).parent_path()), "kv_kes.exe");
  auto r = temel::SurecCalistir(kes, {std::to_string(ic_->pi.dwProcessId)});
  if (!r) return std::unexpected(r.error());
  if (r->cikis != 0) return temel::HataVer("kv_kes çıkış kodu " + std::to_string(r->cikis));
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
