// Test helpers: a fresh folder per test, a settable clock, day files written
// directly, and a day file whose writes, syncs and truncations can fail.
#pragma once

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "kayit/depo.hpp"
#include "kayit/kayit.hpp"
#include "temel/dosya.hpp"

namespace kayit::test {

inline temel::Zaman zamanAt(int64_t saniye, int32_t nano = 0) {
  temel::Zaman z;
  z.saniye = saniye;
  z.nano = nano;
  return z;
}

// A folder removed with everything in it when the test ends.
class GeciciKlasor {
 public:
  GeciciKlasor() {
    static std::atomic<int> sayac{0};
    auto ad = "kv-kayit-" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()) + "-" +
              std::to_string(sayac++);
    yol_ = temel::YolMetni(std::filesystem::temp_directory_path() / ad);
    std::filesystem::create_directories(temel::Yol(yol_));
  }
  ~GeciciKlasor() {
    std::error_code ec;
    std::filesystem::remove_all(temel::Yol(yol_), ec);
  }
  const std::string& yol() const { return yol_; }
  std::string dosya(std::string_view gun) const {
    return temel::YolBirlestir(yol_, "kayit-" + std::string(gun) + ".jsonl");
  }

 private:
  std::string yol_;
};

inline std::string oku(const std::string& yol) {
  auto s = temel::DosyaOku(yol);
  return s ? *s : std::string("<okunamadı>");
}

inline void yaz(const std::string& yol, std::string_view icerik) {
  (void)temel::DosyaSil(yol);
  auto d = temel::Dosya::Ac(yol, {.kip = temel::Dosya::Kip::Ekle});
  if (d) (void)d->Yaz(icerik);
}

inline void ekle(const std::string& yol, std::string_view icerik) {
  auto d = temel::Dosya::Ac(yol, {.kip = temel::Dosya::Kip::Ekle});
  if (d) (void)d->Yaz(icerik);
}

inline std::vector<std::string> satirlari(const std::string& metin) {
  std::vector<std::string> v;
  size_t i = 0;
  while (i < metin.size()) {
    size_t j = metin.find('\n', i);
    if (j == std::string::npos) break;
    v.push_back(metin.substr(i, j - i));
    i = j + 1;
  }
  return v;
}

inline olay::Olay ornekOlay(int i) {
  olay::Olay o;
  o.Zaman = zamanAt(1740816930 + i);
  o.Tur = std::string(olay::Uygulama);
  o.Sunucu = "PC1";
  o.Kullanici = "ayse";
  o.Yol = "C:\\Program Files\\p" + std::to_string(i) + ".exe";
  o.Program = "p" + std::to_string(i) + ".exe";
  o.Ham["pid"] = std::to_string(1000 + i);
  return o;
}

// Correct records written straight into lines, for fixtures: numbers from
// `ilk`, chained from `onceki`, all stamped with `z`.
inline std::string kayitSatirlari(uint64_t ilk, size_t adet, std::string& onceki, temel::Zaman z) {
  std::string s;
  for (size_t i = 0; i < adet; ++i) {
    Kayit k;
    k.No = ilk + i;
    k.Zaman = z;
    k.Olay = ornekOlay(static_cast<int>(k.No));
    k.OncekiOzet = onceki;
    k.Ozet = *ozetHesapla(k);
    onceki = k.Ozet;
    s += kodla(k);
    s += '\n';
  }
  return s;
}

// What the scripted day file should do next.
struct Senaryo {
  std::atomic<int> acmaHatasi{0};   // opens to fail
  std::atomic<int> yazmaHatasi{0};  // writes to fail (after writing half)
  std::atomic<int> esitlemeHatasi{0};
  std::atomic<int> kesmeHatasi{0};
  std::atomic<int> yazma{0}, esitleme{0};
};

class SahteEkDosya final : public EkDosya {
 public:
  SahteEkDosya(std::unique_ptr<EkDosya> gercek, std::shared_ptr<Senaryo> s) : g_(std::move(gercek)), s_(s) {}
  temel::Durum Yaz(std::string_view veri) override {
    ++s_->yazma;
    if (s_->yazmaHatasi > 0) {
      --s_->yazmaHatasi;
      (void)g_->Yaz(veri.substr(0, veri.size() / 2));
      return temel::HataVer("disk dolu");
    }
    return g_->Yaz(veri);
  }
  temel::Durum Esitle() override {
    ++s_->esitleme;
    if (s_->esitlemeHatasi > 0) {
      --s_->esitlemeHatasi;
      return temel::HataVer("G/Ç hatası");
    }
    return g_->Esitle();
  }
  temel::Sonuc<uint64_t> Boyut() override { return g_->Boyut(); }
  temel::Durum Kes(uint64_t b) override {
    if (s_->kesmeHatasi > 0) {
      --s_->kesmeHatasi;
      return temel::HataVer("kısaltılamadı");
    }
    return g_->Kes(b);
  }
  temel::Durum Kapat() override { return g_->Kapat(); }

 private:
  std::unique_ptr<EkDosya> g_;
  std::shared_ptr<Senaryo> s_;
};

inline EkDosyaAcici sahteAcici(std::shared_ptr<Senaryo> s) {
  return [s](const std::string& yol) -> temel::Sonuc<std::unique_ptr<EkDosya>> {
    if (s->acmaHatasi > 0) {
      --s->acmaHatasi;
      return temel::HataVer("açılamadı: " + yol + ": erişim engellendi");
    }
    auto g = GercekEkDosyaAc(yol);
    if (!g) return g;
    return std::unique_ptr<EkDosya>(new SahteEkDosya(std::move(*g), s));
  };
}

}  // namespace kayit::test
