// The agent for one run: enrollment first (a stored identity, else enrolling
// with a growing delay), then the cloud forwarder, the collectors and the
// long-running tasks, and on cancellation an orderly wind-down that closes
// the journal last. Nothing is monitored before enrollment has succeeded.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <shared_mutex>
#include <string>

#include "ayar/ayar.hpp"
#include "bulut/kimlik.hpp"
#include "iletim/iletim.hpp"
#include "izleme/izleme.hpp"
#include "kayit/depo.hpp"
#include "temel/baglam.hpp"
#include "temel/hata.hpp"

namespace istemci {

inline constexpr size_t kOlayKapasitesi = 256;
inline constexpr std::chrono::seconds kIlkKayitBeklemesi{60};
inline constexpr std::chrono::minutes kEnUzunKayitBeklemesi{30};
inline constexpr std::chrono::seconds kKayitDenemeSuresi{60};
inline constexpr std::chrono::hours kBakimAraligi{6};

// What the agent reaches outside itself; tests replace single members.
struct Araclar {
  std::function<std::optional<bulut::BulutKimlik>(const ayar::Ayar&)> kimlikOku;
  std::function<temel::Sonuc<bulut::BulutKimlik>(const temel::Baglam&, std::string_view sunucu,
                                                 std::string_view surum, std::string_view parmakIzi,
                                                 const ayar::Ayar&)>
      tanit;
  std::function<temel::Sonuc<std::string>()> parmakIzi;
  temel::UyuIslevi uyu;                      // every wait of the agent's own loops
  izleme::ToplayiciUretici toplayicilar;     // the collector set
  iletim::Secenekler gonderici;              // the cloud forwarder's options
};
Araclar VarsayilanAraclar();

class Ajan {
 public:
  // Creates the data folder (owner only), opens the journal in its
  // "kayitlar" folder and builds the channel and the collector manager.
  static temel::Sonuc<std::unique_ptr<Ajan>> Yeni(std::string surum, ayar::Ayar a, Araclar araclar = {});
  ~Ajan();

  // Runs until the scope ends. Returns the scope's error when it ended
  // during enrollment, otherwise the journal's close result.
  temel::Durum Calistir(const temel::Baglam& b);

  // A copy of the settings in effect, under the read lock.
  ayar::Ayar ayarlar() const;
  // The machine fingerprint, computed on every call; empty (and logged) on failure.
  std::string ParmakIzi();
  // The Client ID of the fingerprint; empty when the fingerprint is.
  std::string SunucuKimligi();

  const std::string& PcAdi() const { return pcAdi_; }
  kayit::Depo& Depo() { return *depo_; }

  std::string Surum;
  std::string AyarYolu;  // settings accepted from the panel are saved here; empty: not saved

  // The run's steps, reachable for component tests.
  bulut::BulutKimlik kayitDongusu(const temel::Baglam& b);
  void olayIscisi(const temel::Baglam& b);
  void bakimDongusu(const temel::Baglam& b);
  izleme::Olaylar& Kanal() { return *ch_; }

 private:
  Ajan() = default;
  std::string pcAdi_;
  std::unique_ptr<kayit::Depo> depo_;
  std::unique_ptr<izleme::Olaylar> ch_;
  std::unique_ptr<izleme::Yonetici> izleme_;
  Araclar araclar_;
  mutable std::shared_mutex ayarMu_;
  ayar::Ayar A_;
};

}  // namespace istemci
