// Pieces of the HTTPS client shared by its Linux and Windows halves: the
// address check, the error texts every caller may match on, and the WinHTTP
// proxy strings derived from the standard proxy variables (portable, so both
// builds test them).
#pragma once

#include <string>
#include <string_view>

#include "temel/baglam.hpp"
#include "temel/hata.hpp"

namespace ag::ic {

inline constexpr std::string_view sertifikaYokMetni = "sertifika yok";

// Only https:// addresses pass: the bearer key must never travel in clear.
temel::Durum httpsDenetle(std::string_view url);

// The error of a request ended by the caller's scope; IptalMi stays true.
temel::Hata iptalHatasi(const temel::Baglam& b);
// The error of a request that ran past the client's whole-request limit.
temel::Hata zamanAsimiHatasi();
// The error of a refused handshake; neden is "sertifika yok" or the
// mismatch text, kept as the cause so Iceriyor finds it.
temel::Hata pinHatasi(std::string_view neden);
// "bağlantı kurulamadı: <ayrinti>" and its kin, by phase.
temel::Hata baglantiHatasi(std::string_view ayrinti, long kod = 0);
temel::Hata istekHatasi(std::string_view ayrinti, long kod = 0);

// WinHTTP proxy settings: vekil empty means "no proxy". The proxy value
// loses a leading "http://" or "https://" and a trailing "/"; NO_PROXY's
// comma list becomes WinHTTP's semicolon list, ".example.com" becoming
// "*.example.com" and "*" staying "*".
struct VekilAyari {
  std::string vekil;
  std::string atla;
};
VekilAyari vekilAyari(std::string_view httpsProxy, std::string_view noProxy);

}  // namespace ag::ic
