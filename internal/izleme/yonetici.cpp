// The collector manager. Each collector runs on a thread of its own; the
// threads are joined by durdurKilitli, which is the wait for the whole set.
// The scope of a set is a child of the root only, so the agent's own
// cancellation leaves the collectors running until Durdur.
#include <exception>

#include "ayar/ayar.hpp"
#include "izleme/izleme.hpp"
#include "temel/log.hpp"

namespace izleme {

namespace {

void calistir(Toplayici& t, const temel::Baglam& baglam, Olaylar& ch) {
  try {
    t.Calis(baglam, ch);
  } catch (const std::exception& e) {
    temel::Logf("izleme: %s toplayıcısı paniği: %v", t.Ad(), e.what());
  } catch (...) {
    temel::Logf("izleme: %s toplayıcısı paniği: %v", t.Ad(), "bilinmeyen hata");
  }
}

}  // namespace

Yonetici::Yonetici(std::string sunucu, Olaylar& ch, ToplayiciUretici uretici)
    : sunucu_(std::move(sunucu)), ch_(ch), uretici_(uretici ? std::move(uretici) : ToplayiciUretici(Toplayicilar)) {}

Yonetici::~Yonetici() { Durdur(); }

std::unique_ptr<Yonetici> Yeni(std::string sunucu, Olaylar& ch, ToplayiciUretici uretici) {
  return std::make_unique<Yonetici>(std::move(sunucu), ch, std::move(uretici));
}

void Yonetici::Uygula(ayar::Ayar a) {
  std::lock_guard k(mu_);
  durdurKilitli();
  temel::Baglam baglam = temel::Baglam().Turet();
  iptal_ = baglam;
  ToplayiciListesi liste = uretici_(sunucu_, a);
  temel::Logf("izleme: %d toplayıcı başlatılıyor", liste.size());
  for (auto& t : liste) {
    if (!t) continue;
    std::string ad = t->Ad();
    try {
      gorevler_.emplace_back([t = std::move(t), baglam, &ch = ch_] { calistir(*t, baglam, ch); });
    } catch (const std::exception& e) {
      // No thread could be made: this collector alone stays off until the
      // next Uygula, like one that failed.
      temel::Logf("izleme: %s toplayıcısı paniği: %v", ad, e.what());
    }
  }
}

void Yonetici::Durdur() {
  std::lock_guard k(mu_);
  durdurKilitli();
}

void Yonetici::durdurKilitli() {
  if (!iptal_) return;
  iptal_->Iptal();
  iptal_.reset();
  for (auto& g : gorevler_) g.join();
  gorevler_.clear();
}

}  // namespace izleme
