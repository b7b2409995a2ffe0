// The command line of the one executable: the command words, the shared
// option set, the usage text and the start-up of the run commands.
#pragma once

#include <string>
#include <vector>

#include "ayar/ayar.hpp"
#include "temel/baglam.hpp"

namespace client {

inline constexpr const char* kSurum = "1.0.9";
inline constexpr const char* kHizmetAdi = "KestrovaneClient";

struct Secenekler {
  std::string ayar;
  bool yenile = false;
  std::string ini;
  bool kutu = false;
};

// The whole program: dispatches the arguments (UTF-8, without the program
// name) and returns the exit status. Fatal ends exit the process directly.
int Giris(const std::vector<std::string>& argumanlar);

std::string varsayilanAyarYolu();
ayar::Ayar ayarYukle(const std::string& yol);
void logKur(bool hizmet, const ayar::Ayar& a);
int calistir(const std::string& ayarYolu, bool hizmet);
std::string hostAdi(const ayar::Ayar& a);

// Platform part of the start-up.
namespace platform {
// A scope that ends at the first interrupt or termination signal (on
// Windows: Ctrl+C, Ctrl+Break, console close, log-off, shutdown). Destroying
// it releases the signal handling.
class SinyalKapsami {
 public:
  SinyalKapsami();
  ~SinyalKapsami();
  SinyalKapsami(const SinyalKapsami&) = delete;
  SinyalKapsami& operator=(const SinyalKapsami&) = delete;
  const temel::Baglam& Baglam() const { return baglam_; }

 private:
  temel::Baglam baglam_;
};
// Must run first in main, before any thread starts.
void Hazirla();
}  // namespace platform

}  // namespace client
