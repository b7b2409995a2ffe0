// Errors as values: a Turkish message, an optional wrapped cause that stays
// inspectable, and an optional platform error code. Nothing is thrown across
// a package boundary; every fallible operation returns Sonuc<T> or Durum.
#pragma once

#include <expected>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace temel {

class Hata {
 public:
  Hata() = default;
  explicit Hata(std::string mesaj, long kod = 0) : mesaj_(std::move(mesaj)), kod_(kod) {}

  // Wraps a cause: the message is the given text with "%w" replaced by the
  // cause's message (or the cause's message appended after ": " when the
  // text has no "%w"). The cause and its code stay reachable.
  static Hata Sar(std::string_view bicim, Hata neden);

  const std::string& Mesaj() const { return mesaj_; }
  // Platform error code of this error or, failing that, of the first cause
  // that carries one; 0 when none does.
  long Kod() const;
  const Hata* Neden() const { return neden_.get(); }
  // True when this error or one of its causes has the given message.
  bool Iceriyor(std::string_view mesaj) const;
  // True when the chain ends in the cancellation or deadline of a scope.
  bool IptalMi() const;

 private:
  friend class Baglam;
  std::string mesaj_;
  long kod_ = 0;
  std::shared_ptr<const Hata> neden_;
  int iptalTuru_ = 0;  // 1: cancelled, 2: deadline exceeded
};

template <class T>
using Sonuc = std::expected<T, Hata>;
using Durum = std::expected<void, Hata>;

inline std::unexpected<Hata> HataVer(std::string mesaj, long kod = 0) {
  return std::unexpected<Hata>(Hata(std::move(mesaj), kod));
}
inline std::unexpected<Hata> HataVer(Hata h) { return std::unexpected<Hata>(std::move(h)); }
inline std::unexpected<Hata> SarVer(std::string_view bicim, Hata neden) {
  return std::unexpected<Hata>(Hata::Sar(bicim, std::move(neden)));
}

// Text of the last platform error of the calling thread (errno on Linux,
// GetLastError on Windows), as an error with that code.
Hata SistemHatasi(long kod);
Hata SonSistemHatasi();

}  // namespace temel
