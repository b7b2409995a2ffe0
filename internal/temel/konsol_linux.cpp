// Console output on Linux: the UTF-8 bytes as they are.
#include <unistd.h>

#include <cerrno>

#include "temel/log.hpp"

namespace temel {
namespace {
void yaz(int fd, std::string_view m) {
  while (!m.empty()) {
    ssize_t n = ::write(fd, m.data(), m.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return;
    }
    m.remove_prefix(static_cast<size_t>(n));
  }
}
}  // namespace
void StdoutYaz(std::string_view m) { yaz(1, m); }
void StderrYaz(std::string_view m) { yaz(2, m); }
}  // namespace temel
