// The application collector: after a baseline, every poll reports each
// process identifier not seen in the previous poll, unless its program name
// is excluded or its image lies in a Windows system folder (or cannot be
// read). A poll whose process listing fails changes nothing and reports
// nothing, so a passing failure never makes every running program look new.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "izleme/izleme.hpp"
#include "izleme/oturum.hpp"
#include "temel/hata.hpp"

namespace izleme {

struct SurecGirdisi {
  uint32_t PID = 0;
  // The executable file name as the listing reports it (Windows: with its
  // letter case and .exe ending). Empty when the platform learns the name
  // only with the path (Linux); it is then the file name of the path.
  std::string Ad;
};

// The process table: the listing and the path lookup are separate, so a
// poll reads paths only for processes it has not seen before.
class SurecKaynagi {
 public:
  virtual ~SurecKaynagi() = default;
  // Every process in listing order; an error when no listing could be taken.
  virtual temel::Sonuc<std::vector<SurecGirdisi>> Listele() = 0;
  // Full image path; empty when it cannot be read (access refused, ended).
  virtual std::string Yol(uint32_t pid) = 0;
};

// Windows: toolhelp snapshot and QueryFullProcessImageNameW. Linux: /proc,
// the path being the target of /proc/<pid>/exe with the kernel's
// " (deleted)" mark removed when the file is gone.
std::shared_ptr<SurecKaynagi> SistemSurecKaynagi();

// True for an empty path, or one that contains (in any letter case)
// "\windows\system32\", "\windows\syswow64\" or "\windows\winsxs\".
bool sistemSureci(std::string_view normAd, std::string_view yol);

// What the collector observes and how it waits; the defaults are the
// system's tables and the real sleep.
struct UygulamaSecenegi {
  std::shared_ptr<SurecKaynagi> surecler;      // null: the system's
  std::shared_ptr<const OturumKaynagi> oturum;  // null: the system's
  temel::UyuIslevi uyu;                         // empty: temel::uyu
  std::chrono::nanoseconds aralik = std::chrono::seconds(2);
};

class UygulamaToplayici final : public Toplayici {
 public:
  using Secenek = UygulamaSecenegi;

  // haric: program names as written in the settings; they are kept in
  // normAd form.
  UygulamaToplayici(std::string sunucu, const std::vector<std::string>& haric, Secenek s = {});

  std::string Ad() const override { return "uygulama"; }
  void Calis(const temel::Baglam& baglam, Olaylar& ch) override;

  // Takes the current processes as known; false when the listing failed
  // (no baseline yet: the next successful poll takes it instead).
  bool BazAl();
  // One poll: the events of the new processes, in listing order.
  std::vector<olay::Olay> Yokla();

  const std::unordered_set<std::string>& Haric() const { return haric_; }

 private:
  std::string sunucu_;
  std::unordered_set<std::string> haric_;
  Secenek s_;
  bool bazVar_ = false;
  std::unordered_set<uint32_t> onceki_;
};

}  // namespace izleme
