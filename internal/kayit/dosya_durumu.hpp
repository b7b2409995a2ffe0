// What tells a reader whether a day file changed since it was last read:
// size, modification time and the file's identity on its volume, all taken
// from the file itself (on Windows the directory entry lags behind a file
// that another handle is appending to, so the handle is asked).
#pragma once

#include <cstdint>
#include <string_view>

#include "temel/hata.hpp"

namespace kayit {

struct DosyaDurumu {
  uint64_t boyut = 0;
  int64_t degisme = 0;  // modification time, platform units
  uint64_t kimlik = 0;  // inode / file index
  uint64_t aygit = 0;   // device / volume serial
  bool operator==(const DosyaDurumu&) const = default;
};

temel::Sonuc<DosyaDurumu> dosyaDurumu(std::string_view yol);

}  // namespace kayit
