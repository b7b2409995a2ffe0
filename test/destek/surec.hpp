// Test support: a child process that a test starts, interrupts (SIGINT, or
// Ctrl+C to its own console on Windows), kills hard and waits for.
// Output goes to a file so a test can read it while the child runs. The
// destructor kills a child that still runs, however the test ends.
#pragma once

#include <chrono>
#include <functional>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "temel/hata.hpp"

namespace testdestek {

class Cocuk {
 public:
  // Starts the program with the arguments (each passed separately); its
  // standard output and standard error go to ciktiDosyasi (appended).
  static temel::Sonuc<Cocuk> Baslat(const std::string& program, const std::vector<std::string>& argumanlar,
                                    const std::string& ciktiDosyasi);
  Cocuk();
  Cocuk(Cocuk&&) noexcept;
  Cocuk& operator=(Cocuk&&) noexcept;
  ~Cocuk();

  uint32_t Pid() const;
  // Asks the child to stop as Ctrl+C would.
  temel::Durum Kes();
  // Ends the child at once (SIGKILL / TerminateProcess).
  void Oldur();
  // The exit status, or nullopt when the child still runs after the limit.
  std::optional<int> Bekle(std::chrono::milliseconds sinir);

  struct Ic;

 private:
  std::unique_ptr<Ic> ic_;
};

// Polls kosul every 50 ms until it holds or the limit passes.
bool Bekle(const std::function<bool()>& kosul, std::chrono::milliseconds sinir);

}  // namespace testdestek
