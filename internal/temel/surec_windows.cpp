// Child processes on Windows: CreateProcessW with the quoted command line, no
// console window, standard output and standard error into one pipe whose
// write end is the only handle the child inherits, standard input from NUL.
#include <windows.h>

#include <mutex>

#include "temel/metin.hpp"
#include "temel/surec.hpp"

namespace temel {

namespace {
struct Tutamac {
  HANDLE h = nullptr;
  ~Tutamac() {
    if (h && h != INVALID_HANDLE_VALUE) CloseHandle(h);
  }
  void kapat() {
    if (h && h != INVALID_HANDLE_VALUE) CloseHandle(h);
    h = nullptr;
  }
};
std::wstring genis(std::string_view s) {
  auto u = Utf16(s);
  return std::wstring(u.begin(), u.end());
}
}  // namespace

Sonuc<SurecSonucu> SurecCalistir(std::string_view program, const std::vector<std::string>& argumanlar) {
  SECURITY_ATTRIBUTES sa{sizeof sa, nullptr, TRUE};
  Tutamac oku, yaz, girdi;
  if (!CreatePipe(&oku.h, &yaz.h, &sa, 0)) return HataVer(Hata::Sar("süreç başlatılamadı: %w", SonSistemHatasi()));
  SetHandleInformation(oku.h, HANDLE_FLAG_INHERIT, 0);
  girdi.h = CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &sa, OPEN_EXISTING, 0, nullptr);

  std::wstring satir = genis(WindowsKomutSatiri(program, argumanlar));
  STARTUPINFOEXW si{};
  si.StartupInfo.cb = sizeof si;
  si.StartupInfo.dwFlags = STARTF_USESTDHANDLES | STARTF_USESHOWWINDOW;
  si.StartupInfo.wShowWindow = SW_HIDE;
  si.StartupInfo.hStdInput = girdi.h;
  si.StartupInfo.hStdOutput = yaz.h;
  si.StartupInfo.hStdError = yaz.h;

  // Only the pipe and NUL are inherited, so that concurrent children never
  // keep another child's pipe open.
  HANDLE miras[2] = {yaz.h, girdi.h};
  SIZE_T boyut = 0;
  InitializeProcThreadAttributeList(nullptr, 1, 0, &boyut);
  std::string liste(boyut, '\0');
  auto* ozellik = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(liste.data());
  bool listeVar = InitializeProcThreadAttributeList(ozellik, 1, 0, &boyut) &&
                  UpdateProcThreadAttribute(ozellik, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, miras,
                                            girdi.h && girdi.h != INVALID_HANDLE_VALUE ? sizeof miras : sizeof(HANDLE),
                                            nullptr, nullptr);
  DWORD bayrak = CREATE_NO_WINDOW | CREATE_UNICODE_ENVIRONMENT;
  if (listeVar) {
    si.lpAttributeList = ozellik;
    bayrak |= EXTENDED_STARTUPINFO_PRESENT;
  }
  PROCESS_INFORMATION pi{};
  BOOL ok = CreateProcessW(nullptr, satir.data(), nullptr, nullptr, TRUE, bayrak, nullptr, nullptr,
                           &si.StartupInfo, &pi);
  DWORD hata = ok ? 0 : GetLastError();
  if (listeVar) DeleteProcThreadAttributeList(ozellik);
  yaz.kapat();
  if (!ok) return HataVer(Hata::Sar("süreç başlatılamadı (" + std::string(program) + "): %w", SistemHatasi(hata)));
  Tutamac surec{pi.hProcess}, is{pi.hThread};
  SurecSonucu sonuc;
  char tampon[4096];
  for (;;) {
    DWORD n = 0;
    if (!ReadFile(oku.h, tampon, sizeof tampon, &n, nullptr) || n == 0) break;
    sonuc.cikti.append(tampon, n);
  }
  WaitForSingleObject(surec.h, INFINITE);
  DWORD kod = 0;
  GetExitCodeProcess(surec.h, &kod);
  sonuc.cikis = static_cast<int>(kod);
  return sonuc;
}

}  // namespace temel
