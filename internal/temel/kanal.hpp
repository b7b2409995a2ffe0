// Bounded blocking channel. Gonder waits for room and Al for an item, each
// until its scope ends; an item is never lost inside the channel, and when
// an item and cancellation are both ready either may win.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <optional>

#include "temel/baglam.hpp"

namespace temel {

template <class T>
class Kanal {
 public:
  explicit Kanal(size_t kapasite) : kapasite_(kapasite ? kapasite : 1) {}
  Kanal(const Kanal&) = delete;
  Kanal& operator=(const Kanal&) = delete;

  // True when the item was placed; false (item dropped) when the scope
  // ended first.
  bool Gonder(const Baglam& b, T deger) {
    {
      std::lock_guard k(mu_);
      if (b.Bitti()) return false;
      if (kuyruk_.size() < kapasite_) {
        kuyruk_.push_back(std::move(deger));
        oge_.notify_one();
        return true;
      }
    }
    // Registered before the lock is taken, so that a callback that runs at
    // once (scope already ended) or concurrently can take the lock itself.
    auto kayit = b.BitinceCagir([this] {
      std::lock_guard kk(mu_);
      yer_.notify_all();
    });
    std::unique_lock k(mu_);
    yer_.wait(k, [&] { return kuyruk_.size() < kapasite_ || b.Bitti(); });
    if (kuyruk_.size() >= kapasite_) return false;
    kuyruk_.push_back(std::move(deger));
    oge_.notify_one();
    return true;
  }

  // The oldest item, or nothing when the scope ended first.
  std::optional<T> Al(const Baglam& b) {
    {
      std::lock_guard k(mu_);
      if (!kuyruk_.empty()) return cek();
      if (b.Bitti()) return std::nullopt;
    }
    auto kayit = b.BitinceCagir([this] {
      std::lock_guard kk(mu_);
      oge_.notify_all();
    });
    std::unique_lock k(mu_);
    oge_.wait(k, [&] { return !kuyruk_.empty() || b.Bitti(); });
    if (kuyruk_.empty()) return std::nullopt;
    return cek();
  }

  // The oldest item without waiting.
  std::optional<T> Dene() {
    std::lock_guard k(mu_);
    if (kuyruk_.empty()) return std::nullopt;
    return cek();
  }

  size_t Boyut() const {
    std::lock_guard k(mu_);
    return kuyruk_.size();
  }
  size_t Kapasite() const { return kapasite_; }

 private:
  std::optional<T> cek() {
    T d = std::move(kuyruk_.front());
    kuyruk_.pop_front();
    yer_.notify_one();
    return d;
  }
  const size_t kapasite_;
  mutable std::mutex mu_;
  std::condition_variable yer_, oge_;
  std::deque<T> kuyruk_;
};

}  // namespace temel
