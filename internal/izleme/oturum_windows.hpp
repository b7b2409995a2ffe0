// The terminal-services calls behind the Windows session table, open for
// tests: a fake records the exact arguments and answers what real Windows
// answers where Wine cannot (no console session, a failed query, an empty
// buffer).
#pragma once

#include <windows.h>
#include <wtsapi32.h>

#include <memory>

#include "izleme/oturum.hpp"

namespace izleme {

struct WtsIslevleri {
  DWORD (*konsolOturumu)() = WTSGetActiveConsoleSessionId;
  BOOL (*sorgula)(HANDLE, DWORD, WTS_INFO_CLASS, LPWSTR*, DWORD*) = WTSQuerySessionInformationW;
  void (*birak)(PVOID) = WTSFreeMemory;
};

std::shared_ptr<const OturumKaynagi> WtsOturumKaynagi(WtsIslevleri islevler);

}  // namespace izleme
