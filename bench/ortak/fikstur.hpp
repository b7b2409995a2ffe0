// Shared benchmark fixtures: a typical application event, a temporary folder
// removed at the end, and a journal backlog of correct, chained records
// written straight to day files (far faster than synced appends).
#pragma once

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "kayit/kayit.hpp"
#include "olay/olay.hpp"
#include "temel/dosya.hpp"
#include "temel/zaman.hpp"

namespace benchortak {

inline olay::Olay ornekOlay(uint64_t i) {
  olay::Olay o;
  o.Zaman = temel::Zaman::Simdi();
  o.Tur = std::string(olay::Uygulama);
  o.Sunucu = "MUHASEBE-PC07";
  o.Kullanici = "SIRKET\\ayse.yilmaz";
  o.Yol = "C:\\Program Files\\Microsoft Office\\root\\Office16\\EXCEL.EXE";
  o.Program = "EXCEL.EXE";
  o.Ham["pid"] = std::to_string(4000 + i % 1000);
  return o;
}

class GeciciKlasor {
 public:
  explicit GeciciKlasor(const std::string& ad)
      : yol_(std::filesystem::temp_directory_path() / (ad + "-" + std::to_string(::getpid()))) {
    std::filesystem::remove_all(yol_);
    std::filesystem::create_directories(yol_);
  }
  ~GeciciKlasor() {
    std::error_code ec;
    std::filesystem::remove_all(yol_, ec);
  }
  GeciciKlasor(const GeciciKlasor&) = delete;
  GeciciKlasor& operator=(const GeciciKlasor&) = delete;
  const std::filesystem::path& yol() const { return yol_; }

 private:
  std::filesystem::path yol_;
};

// `adet` records numbered from 1, chained from the zero digest, spread
// evenly over `dosya` consecutive day files ending yesterday.
inline void gunlukFiksturYaz(const std::filesystem::path& klasor, uint64_t adet, int dosya) {
  std::string onceki(kayit::SifirOzet);
  uint64_t no = 1;
  temel::Zaman z = temel::Zaman::Simdi().GunEkle(-dosya);
  for (int f = 0; f < dosya; ++f) {
    std::string icerik;
    const uint64_t son = adet * static_cast<uint64_t>(f + 1) / static_cast<uint64_t>(dosya);
    for (; no <= son; ++no) {
      kayit::Kayit r{.No = no, .Zaman = z, .Olay = ornekOlay(no), .OncekiOzet = onceki};
      r.Ozet = *kayit::ozetHesapla(r);
      onceki = r.Ozet;
      icerik += kayit::kodla(r);
      icerik += '\n';
    }
    auto d = temel::Dosya::Ac(temel::YolMetni(klasor / ("kayit-" + z.Gun() + ".jsonl")),
                              {.kip = temel::Dosya::Kip::Ekle});
    if (d) (void)d->Yaz(icerik);
    z = z.GunEkle(1);
  }
}

}  // namespace benchortak
