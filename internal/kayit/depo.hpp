// The open journal: numbered records chained by SHA-256 digests, one JSON
// line each, in one file per UTC day ("kayit-YYYY-MM-DD.jsonl"). Every append
// is one write and one file sync, and the number and chain head advance only
// after both succeeded; a failed append takes its bytes back out of the file.
// Reading takes no append lock and ignores a last line without a line feed,
// so it never sees half a record; it remembers per day file how far it has
// read and which numbers each stretch holds, so a call costs the records it
// returns, not the records before them.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kayit/dosya_durumu.hpp"
#include "kayit/kayit.hpp"
#include "olay/olay.hpp"
#include "temel/hata.hpp"
#include "temel/zaman.hpp"

namespace kayit {

// The day file being appended to. The store writes through this seam so
// that tests can make a write, a sync or a truncation fail.
class EkDosya {
 public:
  virtual ~EkDosya() = default;
  virtual temel::Durum Yaz(std::string_view veri) = 0;
  virtual temel::Durum Esitle() = 0;
  virtual temel::Sonuc<uint64_t> Boyut() = 0;
  virtual temel::Durum Kes(uint64_t boyut) = 0;
  virtual temel::Durum Kapat() = 0;
};
// Opens (creating, owner-only) a day file for appending.
using EkDosyaAcici = std::function<temel::Sonuc<std::unique_ptr<EkDosya>>(const std::string& yol)>;
// The real one, over temel::Dosya.
temel::Sonuc<std::unique_ptr<EkDosya>> GercekEkDosyaAc(const std::string& yol);

class Depo : public Okuyucu {
 public:
  // Opens the journal in the folder (created owner-only with its parents).
  // Numbering continues from the last valid record of the newest day file
  // that holds one; an empty journal starts at 1 from the zero digest.
  static temel::Sonuc<std::unique_ptr<Depo>> Ac(std::string_view klasor);

  // Appends the events in order as consecutive records, all stamped with
  // one reading of the clock; the records written on success.
  temel::Sonuc<std::vector<Kayit>> Ekle(const std::vector<olay::Olay>& olaylar);
  uint64_t SonNo();
  // Up to sinir (> 0) records numbered above sonra, in file and line order.
  temel::Sonuc<std::vector<Kayit>> Oku(uint64_t sonra, int sinir) override;
  // Deletes day files older than `gun` calendar days (never the newest, and
  // none whose last record is above korunan); the count deleted.
  temel::Sonuc<int> EskileriSil(int gun, uint64_t korunan);
  temel::Durum Kapat();

  // Test seams; set before the store is used from other threads.
  void SaatKur(std::function<temel::Zaman()> saat);
  void EkDosyaAciciKur(EkDosyaAcici acici);

  const std::string& Klasor() const { return klasor; }

  // Internal steps, reachable for tests and benchmarks.
  // Day files of the folder, sorted ascending (oldest first).
  static temel::Sonuc<std::vector<std::string>> dosyalar(std::string_view klasor);
  // Adds a line feed when the file's last byte is not one; a missing file is
  // left alone.
  static temel::Durum satirSonuTamamla(const std::string& yol);
  // The last line of the file that parses as a record with a digest.
  static temel::Sonuc<std::optional<Kayit>> sonKayit(const std::string& yol);
  // Every complete line of the file, in order; f returns false to stop.
  static temel::Durum satirlar(const std::string& yol, const std::function<bool(std::string_view)>& f);
  // The literal reading: every file from the oldest, every line, no memory
  // between calls. The indexed Oku must return exactly what this returns.
  static temel::Sonuc<std::vector<Kayit>> tamTarama(std::string_view klasor, uint64_t sonra, int sinir);

  // What the reader remembers of one day file: [0, ulasilan) is read, cut
  // into stretches of whole lines with the highest number each holds.
  struct Parca {
    uint64_t bas = 0, son = 0;
    uint64_t enBuyuk = 0;  // highest record number in the stretch
    bool kayitVar = false;
    uint32_t satir = 0;
  };
  struct DosyaIzi {
    DosyaDurumu durum;        // the file as it was when last read
    bool sonunaKadar = false;  // the read reached the end then
    uint64_t ulasilan = 0;    // just after the last complete line read
    std::string sonBaytlar;   // the bytes before ulasilan, to notice a rewrite
    std::vector<Parca> parcalar;
  };

 private:
  Depo() = default;
  temel::Durum gunDosyasiAc(const std::string& gun);
  void geriAl();
  temel::Durum dosyaOku(const std::string& yol, uint64_t sonra, size_t sinir, std::vector<Kayit>& sonuc,
                        std::shared_ptr<const DosyaIzi>& iz);

  std::mutex mu;
  std::string klasor;
  uint64_t sonNo = 0;
  std::string sonOzet;
  std::unique_ptr<EkDosya> dosya;
  std::string dosyaGun;
  uint64_t dosyaBoyut = 0;  // size of the open day file after the last good append
  bool yenidenBul = false;  // a failed append's bytes stayed in the file
  std::function<temel::Zaman()> saat;
  EkDosyaAcici dosyaAcici;

  std::mutex izMu;  // guards izler only; never held during file access
  std::map<std::string, std::shared_ptr<const DosyaIzi>> izler;
};

}  // namespace kayit
