// Local calendar time for the log prefix (thread-safe localtime).
#include <ctime>

namespace temel::ic {
std::tm yerelTakvim(std::time_t t) {
  std::tm tm{};
  localtime_s(&tm, &t);
  return tm;
}
}  // namespace temel::ic
