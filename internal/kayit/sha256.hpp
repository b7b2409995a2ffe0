// SHA-256 for the journal's digest chain, from the platform's own library
// (OpenSSL on Linux, BCrypt on Windows): one call, 64 lower-case hex digits.
#pragma once

#include <string>
#include <string_view>

#include "temel/hata.hpp"

namespace kayit {

temel::Sonuc<std::string> sha256Hex(std::string_view veri);

}  // namespace kayit
