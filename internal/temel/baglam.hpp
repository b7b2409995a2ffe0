// Cancellation scopes with deadlines. A Baglam is a cheap copyable handle;
// cancelling a scope cancels every scope derived from it. Deadlines fire from
// one process-wide timer thread, so waiters and registered callbacks learn of
// an expiry as promptly as of an explicit cancel. The root scope never ends.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include "temel/hata.hpp"

namespace temel {

class Baglam {
 public:
  Baglam();  // the root: never cancelled

  // A child that ends when this one ends or when its own Iptal is called.
  Baglam Turet() const;
  // A child that also ends after the given time (deadline = now + sure).
  Baglam Sureli(std::chrono::nanoseconds sure) const;

  // Ends this scope and every scope derived from it. Idempotent.
  void Iptal() const;
  bool Bitti() const;
  // Why the scope ended: "bağlam iptal edildi" or "bağlam süresi doldu";
  // an empty Hata while it runs.
  Hata Sebep() const;
  std::optional<std::chrono::steady_clock::time_point> SonAn() const;

  // Waits for the duration; true when it elapsed, false as soon as the
  // scope ends (also when it had ended before the call).
  bool Bekle(std::chrono::nanoseconds sure) const;
  // Waits until the scope ends.
  void BitinceyeKadarBekle() const;

  // Runs the callback once when the scope ends (at once when it already
  // has). The callback runs on the cancelling thread and must not block.
  // Destroying the Kayit unregisters it; after the destructor returns the
  // callback is not running and will not run.
  class Kayit {
   public:
    Kayit() = default;
    Kayit(Kayit&&) noexcept;
    Kayit& operator=(Kayit&&) noexcept;
    Kayit(const Kayit&) = delete;
    Kayit& operator=(const Kayit&) = delete;
    ~Kayit();

   private:
    friend class Baglam;
    std::shared_ptr<void> durum_;
    uint64_t no_ = 0;
  };
  [[nodiscard]] Kayit BitinceCagir(std::function<void()> f) const;

  struct Ic;

 private:
  explicit Baglam(std::shared_ptr<Ic> ic) : ic_(std::move(ic)) {}
  std::shared_ptr<Ic> ic_;
};

// The one cancellable sleep shared by every loop.
inline bool uyu(const Baglam& b, std::chrono::nanoseconds sure) { return b.Bekle(sure); }

// Injectable sleep for loops whose waits are tested without waiting.
using UyuIslevi = std::function<bool(const Baglam&, std::chrono::nanoseconds)>;

}  // namespace temel
