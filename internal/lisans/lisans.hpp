// The machine fingerprint: 32 lower-case hexadecimal characters derived from
// the installation's machine identifier, so the panel can tell computers
// apart without ever seeing that identifier. Nothing is stored; every call
// computes afresh, and calls may run concurrently.
#pragma once

#include <string>
#include <string_view>

#include "temel/hata.hpp"

namespace lisans {

// Reads the machine identifier and derives the fingerprint from it. On a read
// failure the platform's error is returned as it is.
[[nodiscard]] temel::Sonuc<std::string> ParmakIzi();

// Trims and lower-cases the identifier, hashes it under the fingerprint's
// label and keeps the first 16 bytes of the digest as hexadecimal.
std::string ParmakIziHesapla(std::string_view guid);

}  // namespace lisans
