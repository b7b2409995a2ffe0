// The stored cloud identity: agent identifier and access key issued by the
// panel, kept protected in the data folder and valid only for the panel
// address it was issued for. Reading never fails loudly: anything unusable
// reads as "no identity", so the agent simply enrolls again.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "ayar/ayar.hpp"
#include "bulut/koruma.hpp"
#include "temel/hata.hpp"
#include "temel/json.hpp"
#include "temel/zaman.hpp"

namespace bulut {

inline constexpr std::string_view kKimlikDosyasi = "bulut.kimlik";

struct BulutKimlik {
  std::string AjanID;
  std::string Anahtar;  // bearer key of every panel request; a credential
  std::string Adres;    // normalised panel address it was issued for
  temel::Zaman Zaman;   // moment of enrollment, UTC

  // {"ajan_id":..,"anahtar":..,"adres":..,"zaman":..}, nothing omitted.
  std::string Json() const;
};

// Decodes the stored record; a wrong type or a malformed time is an error.
[[nodiscard]] temel::Sonuc<BulutKimlik> KimlikJsonOku(std::string_view metin);

// Data folder joined with "bulut.kimlik".
std::string KimlikYolu(const ayar::Ayar& A);

// The identity when the file is readable, unprotects on this machine, has a
// key and was issued for the current panel address; otherwise nullopt.
// Only a failed unprotection is logged ("bulut kimliği okunamadı: %v").
std::optional<BulutKimlik> KimlikOku(const ayar::Ayar& A, const Koruma& k = platformKorumasi());

// Protects and stores the record through "<path>.yeni" and a rename, owner
// only; on any failure the previous file is left as it was.
[[nodiscard]] temel::Durum KimlikYaz(std::string_view ajanID, std::string_view anahtar, std::string_view adres,
                                     const temel::Zaman& zaman, const ayar::Ayar& A,
                                     const Koruma& k = platformKorumasi());

// Removes the file; a missing file is success.
[[nodiscard]] temel::Durum KimlikSil(const ayar::Ayar& A);

}  // namespace bulut
