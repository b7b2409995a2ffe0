// The machine identifier on Linux: systemd's /etc/machine-id, or the D-Bus
// copy where the system has no systemd file. A blank file counts as absent
// so that an image prepared for first boot is not mistaken for a machine.
#include "lisans/makine.hpp"

#include <optional>

#include "temel/bicim.hpp"
#include "temel/dosya.hpp"
#include "temel/metin.hpp"

namespace lisans {

temel::Sonuc<std::string> dosyalardanOku(const std::vector<std::string>& yollar) {
  std::optional<temel::Hata> ilkHata;
  std::string bos;
  for (const auto& yol : yollar) {
    auto icerik = temel::DosyaOku(yol);
    if (!icerik) {
      if (!temel::YokHatasiMi(icerik.error()) && !ilkHata) ilkHata = std::move(icerik.error());
      continue;
    }
    auto metin = temel::KirpMetin(*icerik);
    if (!metin.empty()) return metin;
    if (bos.empty()) bos = yol;
  }
  if (ilkHata) return std::unexpected(std::move(*ilkHata));
  if (!bos.empty()) return temel::HataVer(temel::Bicim("makine kimliği dosyası boş: %s", bos));
  std::string liste;
  for (const auto& yol : yollar) liste += (liste.empty() ? "" : ", ") + yol;
  return temel::HataVer(temel::Bicim("makine kimliği dosyası bulunamadı: %s", liste));
}

temel::Sonuc<std::string> makineKimligi() {
  return dosyalardanOku({"/etc/machine-id", "/var/lib/dbus/machine-id"});
}

}  // namespace lisans
