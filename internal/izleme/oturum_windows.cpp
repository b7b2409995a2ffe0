// Console session through terminal services: WTSGetActiveConsoleSessionId
// for the session, WTSQuerySessionInformationW on the local server for its
// user and domain. The buffer the system hands out is owned and released
// with WTSFreeMemory on every path, also when it holds zero bytes.
#include "izleme/oturum_windows.hpp"

#include <charconv>
#include <cstdint>

#include "temel/metin.hpp"

namespace izleme {

namespace {

class WtsKaynak final : public OturumKaynagi {
 public:
  explicit WtsKaynak(WtsIslevleri f) : f_(f) {}

  std::optional<std::string> KonsolOturumu() const override {
    DWORD no = f_.konsolOturumu();
    if (no == 0xFFFFFFFF) return std::nullopt;
    return std::to_string(no);
  }

  std::string Bilgi(std::string_view oturum, OturumSinifi sinif) const override {
    uint32_t no = 0;
    auto [son, hata] = std::from_chars(oturum.data(), oturum.data() + oturum.size(), no);
    if (oturum.empty() || hata != std::errc() || son != oturum.data() + oturum.size()) return {};

    LPWSTR ham = nullptr;
    DWORD bayt = 0;
    BOOL tamam = f_.sorgula(WTS_CURRENT_SERVER_HANDLE, no, static_cast<WTS_INFO_CLASS>(sinif), &ham, &bayt);
    auto birak = [this](void* p) { f_.birak(p); };
    std::unique_ptr<void, decltype(birak)> sahip(ham, birak);
    if (!tamam || ham == nullptr || bayt == 0) return {};
    std::u16string_view birim(reinterpret_cast<const char16_t*>(ham), bayt / 2);
    return temel::Utf8(birim, /*durNul=*/true);
  }

 private:
  WtsIslevleri f_;
};

}  // namespace

std::shared_ptr<const OturumKaynagi> WtsOturumKaynagi(WtsIslevleri islevler) {
  return std::make_shared<const WtsKaynak>(islevler);
}

std::shared_ptr<const OturumKaynagi> SistemOturumKaynagi() {
  static const auto kaynak = WtsOturumKaynagi({});
  return kaynak;
}

std::string oturumBilgisi(std::string_view oturum, OturumSinifi sinif) {
  return SistemOturumKaynagi()->Bilgi(oturum, sinif);
}

}  // namespace izleme
