// Points in time as whole seconds since 1970 plus nanoseconds, wide enough for
// the zero time 0001-01-01T00:00:00Z that the panel messages write for a time
// never set. RFC 3339 text in UTC with the fraction trimmed of trailing zeros,
// and durations in the compact form "1m0s", "5s", "1h0m0s", "300ms".
#pragma once

#include <chrono>
#include <compare>
#include <cstdint>
#include <string>
#include <string_view>

#include "temel/hata.hpp"

namespace temel {

struct Zaman {
  int64_t saniye = -62135596800;  // seconds since 1970-01-01T00:00:00Z; default: year 1
  int32_t nano = 0;               // 0 .. 999'999'999

  static Zaman Sifir() { return Zaman{}; }
  static Zaman Simdi();  // current UTC time, wall clock
  static Zaman Sistemden(std::chrono::system_clock::time_point t);
  std::chrono::system_clock::time_point Sisteme() const;
  bool SifirMi() const { return saniye == Sifir().saniye && nano == 0; }
  // "YYYY-MM-DD" of the UTC date.
  std::string Gun() const;
  // Shifts by whole calendar days (negative allowed).
  Zaman GunEkle(int gun) const;
  Zaman Ekle(std::chrono::nanoseconds d) const;
  auto operator<=>(const Zaman&) const = default;
};

// RFC 3339 in UTC: 2025-03-01T08:15:30.5Z, no fraction for whole seconds.
std::string Rfc3339(const Zaman& z);
// Accepts RFC 3339 with "Z" or a numeric offset, 0..9 fraction digits;
// the result is UTC.
Sonuc<Zaman> Rfc3339Oku(std::string_view metin);

// Local date and time "YYYY/MM/DD HH:MM:SS" of the log line prefix.
std::string YerelLogZamani();

// Compact duration text: "0s", "1.5s", "300ms", "1m0s", "2m40s", "1h0m0s".
std::string SureMetni(std::chrono::nanoseconds d);

}  // namespace temel
