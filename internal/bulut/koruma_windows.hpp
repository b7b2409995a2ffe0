// The data protection calls behind a seam of the Win32 signatures, so that a
// fake can check the exact arguments (flags, entropy, nulls) and that the
// system's buffer is released once, on success only.
#pragma once

#include <windows.h>
#include <wincrypt.h>

#include <functional>
#include <string>
#include <string_view>

#include "temel/hata.hpp"

namespace bulut {

inline constexpr DWORD kKoruBayraklari = CRYPTPROTECT_UI_FORBIDDEN | CRYPTPROTECT_LOCAL_MACHINE;  // 5
inline constexpr DWORD kCozBayraklari = CRYPTPROTECT_UI_FORBIDDEN;                                // 1

struct DpapiIslemleri {
  std::function<BOOL(DATA_BLOB*, LPCWSTR, DATA_BLOB*, PVOID, CRYPTPROTECT_PROMPTSTRUCT*, DWORD, DATA_BLOB*)> koru;
  std::function<BOOL(DATA_BLOB*, LPWSTR*, DATA_BLOB*, PVOID, CRYPTPROTECT_PROMPTSTRUCT*, DWORD, DATA_BLOB*)> coz;
  std::function<HLOCAL(HLOCAL)> serbest;
};

DpapiIslemleri gercekDpapi();

[[nodiscard]] temel::Sonuc<std::string> dpapiKoru(std::string_view veri, std::string_view entropi,
                                                  const DpapiIslemleri& d);
[[nodiscard]] temel::Sonuc<std::string> dpapiCoz(std::string_view veri, std::string_view entropi,
                                                 const DpapiIslemleri& d);

}  // namespace bulut
