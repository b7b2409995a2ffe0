// Files. Paths are UTF-8 text everywhere; on Windows they are converted to
// UTF-16 at the system call. "Owner only" is mode 0600/0700 on Linux and a
// protected DACL (SYSTEM, Administrators, the creating user) on Windows. Files
// rewritten whole go through "<name>.yeni", a sync and a rename, so a reader
// sees the old or the new complete file, never a mixture.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "temel/hata.hpp"

namespace temel {

std::filesystem::path Yol(std::string_view utf8);
std::string YolMetni(const std::filesystem::path& p);
// Joins with the platform separator ("\" on Windows, "/" on Linux).
std::string YolBirlestir(std::string_view klasor, std::string_view ad);

// Error code meaning "no such file" for Hata::Kod (ENOENT / ERROR_FILE_NOT_FOUND
// or ERROR_PATH_NOT_FOUND both answer true).
bool YokHatasiMi(const Hata& h);

Sonuc<std::string> DosyaOku(std::string_view yol);
// Creates the folder and its parents; existing folders are fine. sahipOnly
// gives 0700 / owner-only, otherwise 0755 / default rights.
Durum KlasorOlustur(std::string_view yol, bool sahipOnly);
// Writes through "<yol>.yeni" (0600 / owner-only when sahipOnly, 0644
// otherwise), syncs it, renames it over yol (on Windows with a short retry,
// since scanners hold fresh files open) and syncs the folder on Linux.
// On failure the old file is untouched.
Durum AtomikYaz(std::string_view yol, std::string_view icerik, bool sahipOnly);
// Deletes; a missing file is success.
Durum DosyaSil(std::string_view yol);
bool VarMi(std::string_view yol);

// An open file, closed by its destructor.
class Dosya {
 public:
  enum class Kip {
    Oku,       // read only
    OkuYaz,    // read and write, existing file
    Ekle,      // write only, appending, created when missing
  };
  struct Secenek {
    Kip kip = Kip::Oku;
    bool sahipOnly = false;  // for a file created by Ekle: 0600 / owner-only, else 0644
  };
  // Every open shares read, write and delete on Windows, so that a reader or
  // a pruner never fails because another handle is open.
  static Sonuc<Dosya> Ac(std::string_view yol, Secenek s);

  Dosya() = default;
  Dosya(Dosya&&) noexcept;
  Dosya& operator=(Dosya&&) noexcept;
  Dosya(const Dosya&) = delete;
  Dosya& operator=(const Dosya&) = delete;
  ~Dosya();

  bool Acik() const;
  // Writes all bytes (looping over short writes).
  Durum Yaz(std::string_view veri);
  // Reads up to n bytes at the current position; empty at the end.
  Sonuc<size_t> Oku(char* hedef, size_t n);
  Sonuc<uint64_t> Boyut() const;
  Durum Konum(uint64_t konum);
  Durum Kes(uint64_t boyut);  // truncate
  // Forces data to stable storage (fdatasync / FlushFileBuffers).
  Durum Esitle();
  Durum Kapat();

  struct Ic;

 private:
  std::unique_ptr<Ic> ic_;
};

}  // namespace temel
