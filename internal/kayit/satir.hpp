// Line-by-line reading of a day file from any offset, with the position of
// every line kept, so that a reader can resume exactly after the last
// complete line it saw. An optional length limit turns an overlong line into
// an error instead of unbounded memory.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "temel/dosya.hpp"
#include "temel/hata.hpp"

namespace kayit {

inline constexpr size_t kAzamiSatir = 4u << 20;  // 4 MiB, for finding the last record

class SatirOkuyucu {
 public:
  // Reads d from offset bas in pieces of `tampon` bytes; azami 0 means no
  // limit on a line's length.
  SatirOkuyucu(temel::Dosya& d, size_t tampon, size_t azami = 0) : d_(d), tampon_(tampon), azami_(azami) {}
  // Positions the reader; the next line starts at bas.
  temel::Durum Basla(uint64_t bas);
  // Next line without its line feed. False at the end of the file. tam is
  // false for a last line that has no line feed (yet).
  temel::Sonuc<bool> Sonraki(std::string& satir, bool& tam);
  // Offset just after the last line returned (its line feed included).
  uint64_t Konum() const { return konum_; }

 private:
  temel::Dosya& d_;
  size_t tampon_;
  size_t azami_;
  std::vector<char> buf_;
  size_t bas_ = 0, son_ = 0;
  uint64_t konum_ = 0;
  bool bitti_ = false;
};

}  // namespace kayit
