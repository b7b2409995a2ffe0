// Console session through terminal services: WTSGetActiveConsoleSessionId
// for the session, WTSQuerySessionInformationW on the local server for its
// user and domain. The buffer the system hands out is owned and released
// with WTSFreeMemory on every path, also when it holds zero bytes.
#include <windows.h>
#include <wtsapi32.h>

#include <charconv>
#include <cstdint>
#include <memory>

#include "izleme/oturum.hpp"
#include "temel/metin.hpp"

namespace izleme {

namespace {

struct WtsBellekBirak {
  void operator()(void* p) const { WTSFreeMemory(p); }
};
using WtsBellek = std::unique_ptr<void, WtsBellekBirak>;

class WtsOturumKaynagi final : public OturumKaynagi {
 public:
  std::optional<std::string> KonsolOturumu() const override {
    DWORD no = WTSGetActiveConsoleSessionId();
    if (no == 0xFFFFFFFF) return std::nullopt;
    return std::to_string(no);
  }
  std::string Bilgi(std::string_view oturum, OturumSinifi sinif) const override {
    return oturumBilgisi(oturum, sinif);
  }
};

}  // namespace

std::string oturumBilgisi(std::string_view oturum, OturumSinifi sinif) {
  uint32_t no = 0;
  auto [son, hata] = std::from_chars(oturum.data(), oturum.data() + oturum.size(), no);
  if (hata != std::errc() || son != oturum.data() + oturum.size()) return {};

  LPWSTR ham = nullptr;
  DWORD bayt = 0;
  BOOL tamam = WTSQuerySessionInformationW(WTS_CURRENT_SERVER_HANDLE, no, static_cast<WTS_INFO_CLASS>(sinif),
                                           &ham, &bayt);
  WtsBellek sahip(ham);
  if (!tamam || ham == nullptr || bayt == 0) return {};
  std::u16string_view birim(reinterpret_cast<const char16_t*>(ham), bayt / 2);
  return temel::Utf8(birim, /*durNul=*/true);
}

std::shared_ptr<const OturumKaynagi> SistemOturumKaynagi() {
  static const auto kaynak = std::make_shared<const WtsOturumKaynagi>();
  return kaynak;
}

}  // namespace izleme
