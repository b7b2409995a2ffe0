// Host name and executable path on Linux.
#include <limits.h>
#include <unistd.h>

#include "temel/sistem.hpp"

namespace temel {

std::string HostAdi() {
  char b[HOST_NAME_MAX + 1] = {};
  if (::gethostname(b, sizeof b - 1) != 0) return {};
  return b;
}

Sonuc<std::string> CalistirilabilirYolu() {
  std::string b(PATH_MAX, '\0');
  ssize_t n = ::readlink("/proc/self/exe", b.data(), b.size());
  if (n <= 0) return HataVer(SonSistemHatasi());
  b.resize(static_cast<size_t>(n));
  return b;
}

}  // namespace temel
