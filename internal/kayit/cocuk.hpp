// Test-only: starts this test program again as a child with one extra
// environment variable, and kills it without warning (SIGKILL /
// TerminateProcess), the way a crash or a power cut ends the agent.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "temel/hata.hpp"

namespace kayit::test {

class Cocuk {
 public:
  virtual ~Cocuk() = default;
  // Kills the child and waits until it is gone.
  virtual temel::Durum Oldur() = 0;
};

// Runs this program with the arguments and the variable ad=deger added.
temel::Sonuc<std::unique_ptr<Cocuk>> cocukBaslat(const std::vector<std::string>& argumanlar, const std::string& ad,
                                                 const std::string& deger);

}  // namespace kayit::test
