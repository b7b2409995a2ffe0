// Assembly and run of the agent; see ajan.hpp.
#include "istemci/ajan.hpp"

#include <algorithm>
#include <mutex>
#include <thread>
#include <vector>

#include "bulut/istemci.hpp"
#include "lisans/lisans.hpp"
#include "protokol/sunucu_kimligi.hpp"
#include "temel/dosya.hpp"
#include "temel/log.hpp"

namespace istemci {

Araclar VarsayilanAraclar() {
  Araclar a;
  a.kimlikOku = [](const ayar::Ayar& A) { return bulut::KimlikOku(A); };
  a.tanit = [](const temel::Baglam& b, std::string_view sunucu, std::string_view surum, std::string_view parmakIzi,
               const ayar::Ayar& A) { return bulut::Tanit(b, sunucu, surum, parmakIzi, A); };
  a.parmakIzi = [] { return lisans::ParmakIzi(); };
  a.uyu = temel::uyu;
  return a;
}

temel::Sonuc<std::unique_ptr<Ajan>> Ajan::Yeni(std::string surum, ayar::Ayar a, Araclar araclar) {
  Araclar v = VarsayilanAraclar();
  if (!araclar.kimlikOku) araclar.kimlikOku = v.kimlikOku;
  if (!araclar.tanit) araclar.tanit = v.tanit;
  if (!araclar.parmakIzi) araclar.parmakIzi = v.parmakIzi;
  if (!araclar.uyu) araclar.uyu = v.uyu;

  std::unique_ptr<Ajan> ajan(new Ajan());
  ajan->pcAdi_ = ayar::BilgisayarAdi(a);
  if (auto r = temel::KlasorOlustur(a.veri_klasoru, true); !r) return std::unexpected(r.error());
  auto depo = kayit::Depo::Ac(temel::YolBirlestir(a.veri_klasoru, "kayitlar"));
  if (!depo) return std::unexpected(depo.error());
  ajan->depo_ = std::move(*depo);
  ajan->ch_ = std::make_unique<izleme::Olaylar>(kOlayKapasitesi);
  ajan->izleme_ = izleme::Yeni(ajan->pcAdi_, *ajan->ch_, araclar.toplayicilar);
  // The enforcement manager and the mail checker are built here as well
  // once they exist; both take the computer name and the channel.
  ajan->Surum = std::move(surum);
  ajan->A_ = std::move(a);
  ajan->araclar_ = std::move(araclar);
  return ajan;
}

Ajan::~Ajan() {
  if (izleme_) izleme_->Durdur();
}

ayar::Ayar Ajan::ayarlar() const {
  std::shared_lock k(ayarMu_);
  return A_;
}

std::string Ajan::ParmakIzi() {
  auto p = araclar_.parmakIzi();
  if (!p) {
    temel::Logf("makine kimliği okunamadı: %v", p.error());
    return {};
  }
  return *p;
}

std::string Ajan::SunucuKimligi() {
  auto p = ParmakIzi();
  return p.empty() ? std::string() : protokol::SunucuKimligi(p);
}

bulut::BulutKimlik Ajan::kayitDongusu(const temel::Baglam& b) {
  if (auto k = araclar_.kimlikOku(ayarlar())) return *k;
  std::chrono::nanoseconds bekleme = kIlkKayitBeklemesi;
  for (;;) {
    auto deneme = b.Sureli(kKayitDenemeSuresi);
    auto k = araclar_.tanit(deneme, pcAdi_, Surum, ParmakIzi(), ayarlar());
    deneme.Iptal();  // releases the derived scope
    if (k) return *k;
    if (b.Bitti()) return {};  // an attempt cut short by the run's end is not retried
    temel::Logf("bulut panele kayıt: %v; %s sonra yeniden denenecek", k.error(), temel::SureMetni(bekleme));
    if (!araclar_.uyu(b, bekleme)) return {};
    bekleme = std::min<std::chrono::nanoseconds>(bekleme * 2, kEnUzunKayitBeklemesi);
  }
}

void Ajan::olayIscisi(const temel::Baglam& b) {
  for (;;) {
    auto o = ch_->Al(b);
    if (!o) return;
    if (auto r = depo_->Ekle({std::move(*o)}); !r) temel::Logf("olay kaydedilemedi: %v", r.error());
  }
}

void Ajan::bakimDongusu(const temel::Baglam& b) {
  while (araclar_.uyu(b, kBakimAraligi)) {
    auto A = ayarlar();
    if (A.saklama_gunu < 1) continue;
    auto n = depo_->EskileriSil(static_cast<int>(std::min<int64_t>(A.saklama_gunu, 1'000'000)), depo_->SonNo());
    if (n && *n >= 1) temel::Logf("%d eski yerel kayıt dosyası silindi", *n);
  }
}

temel::Durum Ajan::Calistir(const temel::Baglam& b) {
  auto A = ayarlar();
  auto kimlik = kayitDongusu(b);
  if (kimlik.Anahtar.empty()) {
    auto sebep = b.Sebep();
    return std::unexpected(sebep.Mesaj().empty() ? temel::Hata("bağlam iptal edildi") : sebep);
  }
  temel::Logf("bulut panele bağlı: %s (ajan %s), Client ID %s", kimlik.Adres, kimlik.AjanID, SunucuKimligi());

  auto gonderici =
      iletim::Gonderici::Yeni(pcAdi_, *depo_, A.veri_klasoru, bulut::Hedef(kimlik, A), araclar_.gonderici);
  if (!gonderici) return std::unexpected(gonderici.error());

  // The privacy notice is shown here once it exists (before the collectors).
  izleme_->Uygula(A);
  // The enforcement manager is applied here, after the collectors.

  std::vector<std::thread> gorevler;
  gorevler.emplace_back([this, b] { olayIscisi(b); });
  gorevler.emplace_back([g = gonderici->get(), b] { g->Calistir(b); });
  // The mail watch, the status loop and the health loop join here.
  gorevler.emplace_back([this, b] { bakimDongusu(b); });

  b.BitinceyeKadarBekle();
  izleme_->Durdur();
  // The enforcement is stopped here, after the collectors.
  for (auto& g : gorevler) g.join();

  // Events the producers had already handed over are written before the
  // journal closes, so that a stop loses nothing that was accepted.
  while (auto o = ch_->Dene())
    if (auto r = depo_->Ekle({std::move(*o)}); !r) temel::Logf("olay kaydedilemedi: %v", r.error());
  return depo_->Kapat();
}

}  // namespace istemci
