// The process table through the toolhelp snapshot and
// QueryFullProcessImageNameW. Every handle is owned from the moment it is
// obtained, so each is closed on every path. A snapshot whose walk stops
// with anything but "no more entries" counts as failed, like one that could
// not be taken: a partial listing would make the missing processes look new
// at the next poll.
#include <windows.h>
#include <tlhelp32.h>

#include <memory>

#include "izleme/uygulama.hpp"
#include "temel/metin.hpp"

namespace izleme {

namespace {

static_assert(sizeof(PROCESSENTRY32W) == 568);

struct TutamacKapat {
  void operator()(HANDLE h) const { CloseHandle(h); }
};
using Tutamac = std::unique_ptr<void, TutamacKapat>;

constexpr DWORD YolBirimi = 1024;

class ToolhelpKaynagi final : public SurecKaynagi {
 public:
  temel::Sonuc<std::vector<SurecGirdisi>> Listele() override {
    HANDLE h = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (h == nullptr || h == INVALID_HANDLE_VALUE)
      return temel::SarVer("süreç listesi alınamadı: %w", temel::SonSistemHatasi());
    Tutamac anlik(h);

    PROCESSENTRY32W g{};
    g.dwSize = sizeof g;
    if (!Process32FirstW(h, &g)) return temel::SarVer("süreç listesi okunamadı: %w", temel::SonSistemHatasi());
    std::vector<SurecGirdisi> liste;
    do {
      std::u16string_view ad(reinterpret_cast<const char16_t*>(g.szExeFile), MAX_PATH);
      liste.push_back({static_cast<uint32_t>(g.th32ProcessID), temel::Utf8(ad, /*durNul=*/true)});
    } while (Process32NextW(h, &g));
    if (GetLastError() != ERROR_NO_MORE_FILES)
      return temel::SarVer("süreç listesi okunamadı: %w", temel::SonSistemHatasi());
    return liste;
  }

  std::string Yol(uint32_t pid) override {
    HANDLE h = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
    if (h == nullptr) return {};
    Tutamac surec(h);
    wchar_t tampon[YolBirimi];
    DWORD n = YolBirimi;
    if (!QueryFullProcessImageNameW(h, 0, tampon, &n)) return {};
    return temel::Utf8(std::u16string_view(reinterpret_cast<const char16_t*>(tampon), n), /*durNul=*/true);
  }
};

}  // namespace

std::shared_ptr<SurecKaynagi> SistemSurecKaynagi() { return std::make_shared<ToolhelpKaynagi>(); }

}  // namespace izleme
