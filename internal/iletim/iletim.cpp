// Delivery of the journal: one attempt sends the records after the
// acknowledged number exactly as their journal lines, and accepts only an
// acknowledgement that falls inside the batch, so the number never moves
// backwards or past what was sent. The loop retries every failure alike with
// a growing wait; nothing is dropped, the journal keeps the records.
#include <algorithm>
#include <cstdint>

#include "iletim/iletim.hpp"
#include "temel/bicim.hpp"
#include "temel/dosya.hpp"
#include "temel/log.hpp"
#include "temel/metin.hpp"

namespace iletim {

void Gonderici::durumKaydet(uint64_t no) {
  // A failed write leaves the number in memory only: at worst the batch is
  // sent once more after a restart, which at-least-once delivery allows.
  (void)temel::AtomikYaz(durumYol, durumMetni(no), true);
}

temel::Sonuc<int> Gonderici::GonderBirKez(const temel::Baglam& b, int sinir) {
  const uint64_t sonra = IletilenNo();
  auto kayitlar = depo->Oku(sonra, sinir);
  if (!kayitlar) return temel::HataVer(std::move(kayitlar.error()));
  if (kayitlar->empty()) return 0;

  temel::JsonYazici y;
  y.NesneBasla().Anahtar("kayitlar").DiziBasla();
  for (const auto& k : *kayitlar) y.HamDeger(k.Satir.empty() ? kayit::kodla(k) : k.Satir);
  y.DiziBitir().Alan("sunucu", sunucu).NesneBitir();

  const ag::Basliklar basliklar = {{"Content-Type", "application/json"},
                                   {"Authorization", "Bearer " + hedef.anahtar}};
  auto yanit = istemci->Post(b, adres(KayitYolu), basliklar, y.Metni());
  if (!yanit) return temel::HataVer(std::move(yanit.error()));
  if (yanit->durum != 200)
    return temel::HataVer(temel::Bicim("hedef %d döndü: %s", yanit->durum, temel::Kirp(yanit->govde)));

  uint64_t sonNo = 0;
  {
    auto d = temel::json::Ayristir(yanit->govde);
    if (!d) return temel::SarVer("hedef yanıtı okunamadı: %w", std::move(d.error()));
    if (auto n = temel::json::NesneMi(*d, "son_no"); !n) return temel::SarVer("hedef yanıtı okunamadı: %w", n.error());
    if (auto o = temel::json::Oku(*d, "son_no", sonNo); !o) return temel::SarVer("hedef yanıtı okunamadı: %w", o.error());
  }

  const uint64_t ilk = kayitlar->front().No;
  const uint64_t son = kayitlar->back().No;
  if (sonNo < ilk || sonNo > son)
    return temel::HataVer(temel::Bicim("hedef beklenmeyen son_no döndü: %d (gönderilen %d–%d)", sonNo, ilk, son));

  {
    std::lock_guard k(mu);
    iletilen = sonNo;
    sonBasari = std::chrono::system_clock::now();
    sonHata.clear();
  }
  durumKaydet(sonNo);
  // Numbers inside one batch normally follow each other; a journal whose
  // numbering jumped must not turn the count negative.
  return static_cast<int>(std::min<uint64_t>(sonNo - ilk + 1, INT32_MAX));
}

void Gonderici::Calistir(const temel::Baglam& b) {
  std::chrono::seconds bekle = IlkHataBeklemesi;
  for (;;) {
    auto n = GonderBirKez(b, PartiSiniri);
    if (!n) {
      {
        std::lock_guard k(mu);
        sonHata = n.error().Mesaj();
      }
      temel::Logf("iletim (%s): %v; %s sonra tekrar denenecek", hedef.ad, n.error(), bekle);
      if (!uyu(b, bekle)) return;
      bekle = std::min(bekle * 2, EnUzunBekleme);
      continue;
    }
    bekle = IlkHataBeklemesi;
    if (*n > 0) continue;
    if (!uyu(b, BosBekleme)) return;
  }
}

}  // namespace iletim
