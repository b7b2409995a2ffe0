// Start-up on Windows: the console control handler ends the run's scope on
// Ctrl+C and Ctrl+Break (interrupt) and on console close, log-off and
// shutdown (termination). For the last three Windows ends the process once
// the handler returns, so the handler waits (bounded) for the run to wind
// down first.
#include <windows.h>

#include <atomic>

#include "cmd/client/komutlar.hpp"

namespace client::platform {

namespace {
std::atomic<temel::Baglam*> gBaglam{nullptr};
HANDLE gBitti = nullptr;

BOOL WINAPI isleyici(DWORD olay) {
  temel::Baglam* b = gBaglam.load();
  if (!b) return FALSE;
  switch (olay) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
      b->Iptal();
      return TRUE;
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
      b->Iptal();
      if (gBitti) WaitForSingleObject(gBitti, 4000);
      return TRUE;
    default:
      return FALSE;
  }
}
}  // namespace

void Hazirla() {
  // Console output is written with WriteConsoleW; the code page matters only
  // for bytes written to a redirected handle and for child processes.
  SetConsoleOutputCP(CP_UTF8);
}

SinyalKapsami::SinyalKapsami() : baglam_(temel::Baglam().Turet()) {
  gBitti = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  gBaglam.store(&baglam_);
  SetConsoleCtrlHandler(isleyici, TRUE);
}

SinyalKapsami::~SinyalKapsami() {
  SetConsoleCtrlHandler(isleyici, FALSE);
  gBaglam.store(nullptr);
  if (gBitti) {
    SetEvent(gBitti);
    // The handler thread may still be waiting on the event; it is left open
    // for the rest of the process rather than closed under it.
  }
}

}  // namespace client::platform
