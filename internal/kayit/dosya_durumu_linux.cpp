// stat(2) is exact for files being appended to on Linux.
#include <errno.h>
#include <sys/stat.h>

#include <string>

#include "kayit/dosya_durumu.hpp"

namespace kayit {

temel::Sonuc<DosyaDurumu> dosyaDurumu(std::string_view yol) {
  std::string y(yol);
  struct stat st{};
  if (::stat(y.c_str(), &st) != 0)
    return temel::SarVer("açılamadı: " + y + ": %w", temel::SonSistemHatasi());
  DosyaDurumu d;
  d.boyut = static_cast<uint64_t>(st.st_size);
  d.degisme = static_cast<int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
  d.kimlik = static_cast<uint64_t>(st.st_ino);
  d.aygit = static_cast<uint64_t>(st.st_dev);
  return d;
}

}  // namespace kayit
