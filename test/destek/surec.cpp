// Portable part of the test child-process support.
#include "surec.hpp"

#include <thread>

namespace testdestek {

bool Bekle(const std::function<bool()>& kosul, std::chrono::milliseconds sinir) {
  auto son = std::chrono::steady_clock::now() + sinir;
  for (;;) {
    if (kosul()) return true;
    if (std::chrono::steady_clock::now() >= son) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

}  // namespace testdestek
