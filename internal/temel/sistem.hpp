// Facts about the running system that several packages need.
#pragma once

#include <string>

#include "temel/hata.hpp"

namespace temel {

// The operating system's host name; empty when it cannot be read.
std::string HostAdi();
// Full path of the running executable.
Sonuc<std::string> CalistirilabilirYolu();

}  // namespace temel
