// The journal record and its line. The digest covers the line's exact bytes
// (with the digest's own value emptied), so the encoding here is a format:
// compact JSON, keys in the order no, zaman, olay, onceki, ozet, the event in
// its fixed form. Lines are parsed with the shared record's rules, so a line
// written by another agent is read too, and Satir keeps its bytes as they are.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "olay/olay.hpp"
#include "temel/hata.hpp"
#include "temel/zaman.hpp"

namespace kayit {

// The chain's starting value: the "previous digest" of a chain's first record.
inline constexpr std::string_view SifirOzet = "0000000000000000000000000000000000000000000000000000000000000000";

struct Kayit {
  uint64_t No = 0;
  temel::Zaman Zaman;
  olay::Olay Olay;
  std::string OncekiOzet;
  std::string Ozet;
  // The record's line exactly as stored, without its line feed. Filled by
  // the store on append and on reading; forwarding sends these bytes.
  std::string Satir;
};

// The reading side of the journal, as the forwarder sees it: up to sinir
// records numbered above sonra, in file and line order.
class Okuyucu {
 public:
  virtual ~Okuyucu() = default;
  virtual temel::Sonuc<std::vector<Kayit>> Oku(uint64_t sonra, int sinir) = 0;
};

// Recomputes the digest of one line and checks it against the stored one;
// the parsed record (with Satir set) on success.
temel::Sonuc<Kayit> SatirDogrula(std::string_view satir);
// Checks every line's digest and that each record follows the one before it:
// number one higher, its previous digest equal to that record's digest. The
// first line may start anywhere. The error names the first bad record.
temel::Durum ZincirDogrula(const std::vector<std::string>& satirlar);

// Internal steps shared by the store, its tests and its benchmarks.

// The compact encoding of the record (Satir is not used).
std::string kodla(const Kayit& k);
// The digest of the record: SHA-256 of its encoding with ozet emptied.
temel::Sonuc<std::string> ozetHesapla(const Kayit& k);
// Sets the record's digest and its line (Satir) from a single encoding.
temel::Durum ozetleVeKodla(Kayit& k);
// The digest of a stored line: SHA-256 of its bytes with the value of its
// "ozet" member emptied. For a line this store wrote, equal to ozetHesapla.
temel::Sonuc<std::string> satirOzeti(std::string_view satir);
// Parses one line (without line feed) as a record; Satir is left empty so a
// caller that only needs the number pays nothing for it.
temel::Sonuc<Kayit> satirAyristir(std::string_view satir);

}  // namespace kayit
