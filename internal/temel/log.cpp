// The process-wide logger; see log.hpp. One mutex orders whole lines, so
// lines from different threads never interleave.
#include "temel/log.hpp"

#include <mutex>
#include <optional>

namespace temel {

namespace {
struct Durum_ {
  std::mutex mu;
  std::optional<Dosya> dosya;
  bool stderrDe = true;
  std::function<void(const std::string&)> dinleyici;
};
Durum_& durum() {
  static Durum_* d = new Durum_();  // outlives every static destructor that might log
  return *d;
}
}  // namespace

void Log(std::string_view mesaj) {
  std::string satir = YerelLogZamani();
  satir += ' ';
  satir += mesaj;
  if (satir.empty() || satir.back() != '\n') satir += '\n';
  auto& d = durum();
  std::lock_guard k(d.mu);
  if (d.stderrDe || !d.dosya) StderrYaz(satir);
  if (d.dosya) (void)d.dosya->Yaz(satir);
  if (d.dinleyici) d.dinleyici(satir);
}

void LogDosyaKur(Dosya dosya, bool stderrDe) {
  auto& d = durum();
  std::lock_guard k(d.mu);
  d.dosya = std::move(dosya);
  d.stderrDe = stderrDe;
}

void LogSifirla() {
  auto& d = durum();
  std::lock_guard k(d.mu);
  d.dosya.reset();
  d.stderrDe = true;
}

void LogDinleyici(std::function<void(const std::string&)> f) {
  auto& d = durum();
  std::lock_guard k(d.mu);
  d.dinleyici = std::move(f);
}

}  // namespace temel
