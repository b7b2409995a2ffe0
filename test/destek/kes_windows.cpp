// kv_kes <pid>: sends Ctrl+C to the console of the given process. A process
// of its own, so that the sender's state (its own console, its threads) never
// stands between the event and the child; exits 0 when the event was sent.
#include <windows.h>

#include <cwchar>

int wmain(int argc, wchar_t** argv) {
  if (argc < 2) return 2;
  DWORD pid = static_cast<DWORD>(std::wcstoul(argv[1], nullptr, 10));
  FreeConsole();
  if (!AttachConsole(pid)) return 3;
  SetConsoleCtrlHandler(nullptr, TRUE);
  if (!GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0)) return 4;
  // Delivery is asynchronous; stay attached until it has happened.
  Sleep(500);
  return 0;
}
