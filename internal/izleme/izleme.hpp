// The collector manager and what every collector shares. A Yonetici runs the
// collectors that the settings enable, each in a task of its own under a
// scope that only Uygula and Durdur end; every Uygula stops and restarts the
// whole set, and a collector that throws ends alone after one log line.
// Events reach the shared channel through gonder, which waits for room and
// drops an event only when the sender's own scope has ended.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_set>
#include <vector>

#include "olay/olay.hpp"
#include "temel/baglam.hpp"
#include "temel/kanal.hpp"

namespace ayar {
struct Ayar;
}

namespace izleme {

// The agent's one event channel (capacity 256, created by the agent core).
using Olaylar = temel::Kanal<olay::Olay>;

// One long-running observer. Calis returns once the scope has ended; it
// notices that only while sleeping or sending.
class Toplayici {
 public:
  virtual ~Toplayici() = default;
  virtual std::string Ad() const = 0;
  virtual void Calis(const temel::Baglam& baglam, Olaylar& ch) = 0;
};

using ToplayiciListesi = std::vector<std::unique_ptr<Toplayici>>;

// The collectors the settings enable, in the fixed order session,
// application, removable drive, print, web. Only the collectors this build
// has are created.
ToplayiciListesi Toplayicilar(std::string_view sunucu, const ayar::Ayar& a);

// Builds the set to run; the default is Toplayicilar. Tests pass their own.
using ToplayiciUretici = std::function<ToplayiciListesi(std::string_view sunucu, const ayar::Ayar& a)>;

class Yonetici {
 public:
  Yonetici(std::string sunucu, Olaylar& ch, ToplayiciUretici uretici = {});
  Yonetici(const Yonetici&) = delete;
  Yonetici& operator=(const Yonetici&) = delete;
  // Stops whatever still runs, so no task outlives the manager.
  ~Yonetici();

  // Stops the running set, waits for it, and starts the set the settings
  // enable under a fresh scope (also when that set is empty).
  void Uygula(ayar::Ayar a);
  // Stops the running set and returns when every task has returned; an idle
  // manager is left as it is.
  void Durdur();

 private:
  void durdurKilitli();

  const std::string sunucu_;
  Olaylar& ch_;
  const ToplayiciUretici uretici_;
  std::mutex mu_;
  std::optional<temel::Baglam> iptal_;  // scope of the running set; none when idle
  std::vector<std::thread> gorevler_;    // joined by durdurKilitli: the wait group
};

std::unique_ptr<Yonetici> Yeni(std::string sunucu, Olaylar& ch, ToplayiciUretici uretici = {});

// A new event of the given type: time now in UTC, empty Ham.
olay::Olay yeniOlay(std::string_view sunucu, std::string_view tur, std::string_view kullanici);

// Waits until the event is in the channel (true) or the scope has ended
// (false: the event is dropped). Never drops for lack of room.
bool gonder(const temel::Baglam& baglam, Olaylar& ch, olay::Olay o);

// Trimmed, lower-cased (Unicode simple mapping), then only what follows the
// last backslash or slash: "  C:\Araclar\Oyun.EXE " gives "oyun.exe".
std::string normAd(std::string_view ad);

// The 28 two-label public suffixes ("com.tr", "co.uk", ...) under which a
// registrable domain has three labels. Read-only, safe to read concurrently.
const std::unordered_set<std::string>& ikinciSeviye();
// The 81 registrable domains (and special-use names) whose look-ups are
// background noise. Read-only, safe to read concurrently.
const std::unordered_set<std::string>& gurultuAlanlari();

}  // namespace izleme
