// Cancellation scopes. Each scope holds its state behind one mutex; a cancel
// marks the scope, wakes its waiters, runs its callbacks and then cancels its
// children. Deadlines are kept by one timer thread that cancels expired
// scopes, so expiry reaches waiters and callbacks exactly like Iptal.
#include "temel/baglam.hpp"

#include <condition_variable>
#include <map>
#include <mutex>
#include <queue>
#include <thread>
#include <vector>

namespace temel {

struct Baglam::Ic : std::enable_shared_from_this<Baglam::Ic> {
  std::mutex mu;
  std::condition_variable cv;
  bool bitti = false;
  int tur = 0;  // 1 cancelled, 2 deadline
  std::optional<std::chrono::steady_clock::time_point> sonAn;
  std::vector<std::weak_ptr<Ic>> cocuklar;
  std::map<uint64_t, std::function<void()>> geriCagrilar;
  uint64_t sonrakiNo = 1;
  // Callback being run and by which thread, so that unregistering waits for
  // it (unless called from inside it).
  uint64_t calisanNo = 0;
  std::thread::id calisanIs;
  std::condition_variable cagriBitti;

  void bitir(int neden);
};

namespace {

// One timer thread for all deadlines: a min-heap of (instant, scope).
class Zamanlayici {
 public:
  static Zamanlayici& Al() {
    static Zamanlayici* z = new Zamanlayici();  // lives for the process; never joined
    return *z;
  }
  void Ekle(std::chrono::steady_clock::time_point an, std::weak_ptr<Baglam::Ic> b) {
    std::lock_guard k(mu_);
    yigin_.push({an, std::move(b)});
    if (!is_.joinable()) is_ = std::thread([this] { dongu(); });
    cv_.notify_one();
  }

 private:
  struct Oge {
    std::chrono::steady_clock::time_point an;
    std::weak_ptr<Baglam::Ic> b;
    bool operator>(const Oge& o) const { return an > o.an; }
  };
  void dongu() {
    std::unique_lock k(mu_);
    for (;;) {
      if (yigin_.empty()) {
        cv_.wait(k);
        continue;
      }
      auto an = yigin_.top().an;
      if (std::chrono::steady_clock::now() < an) {
        cv_.wait_until(k, an);
        continue;
      }
      auto b = yigin_.top().b.lock();
      yigin_.pop();
      if (b) {
        k.unlock();
        b->bitir(2);
        k.lock();
      }
    }
  }
  std::mutex mu_;
  std::condition_variable cv_;
  std::priority_queue<Oge, std::vector<Oge>, std::greater<Oge>> yigin_;
  std::thread is_;
};

}  // namespace

void Baglam::Ic::bitir(int neden) {
  std::vector<std::weak_ptr<Ic>> cocuk;
  {
    std::unique_lock k(mu);
    if (bitti) return;
    bitti = true;
    tur = neden;
    cv.notify_all();
    while (!geriCagrilar.empty()) {
      auto it = geriCagrilar.begin();
      auto f = std::move(it->second);
      calisanNo = it->first;
      calisanIs = std::this_thread::get_id();
      geriCagrilar.erase(it);
      k.unlock();
      f();
      k.lock();
      calisanNo = 0;
      cagriBitti.notify_all();
    }
    cocuk.swap(cocuklar);
  }
  for (auto& w : cocuk)
    if (auto c = w.lock()) c->bitir(neden);
}

Baglam::Baglam() : ic_(std::make_shared<Ic>()) {}

Baglam Baglam::Turet() const {
  auto c = std::make_shared<Ic>();
  int neden = 0;
  {
    std::lock_guard k(ic_->mu);
    c->sonAn = ic_->sonAn;
    if (ic_->bitti) {
      neden = ic_->tur;
    } else {
      // Drop children that are gone, so long-lived parents do not grow.
      if (ic_->cocuklar.size() >= 64) std::erase_if(ic_->cocuklar, [](auto& w) { return w.expired(); });
      ic_->cocuklar.push_back(c);
    }
  }
  if (neden) c->bitir(neden);
  return Baglam(c);
}

Baglam Baglam::Sureli(std::chrono::nanoseconds sure) const {
  Baglam b = Turet();
  auto an = std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(sure);
  bool yeni = false;
  {
    std::lock_guard k(b.ic_->mu);
    if (!b.ic_->sonAn || an < *b.ic_->sonAn) {
      b.ic_->sonAn = an;
      yeni = true;
    }
  }
  if (yeni) {
    if (sure <= std::chrono::nanoseconds::zero())
      b.ic_->bitir(2);
    else
      Zamanlayici::Al().Ekle(an, b.ic_);
  }
  return b;
}

void Baglam::Iptal() const { ic_->bitir(1); }

bool Baglam::Bitti() const {
  std::lock_guard k(ic_->mu);
  return ic_->bitti;
}

Hata Baglam::Sebep() const {
  std::lock_guard k(ic_->mu);
  if (!ic_->bitti) return Hata();
  Hata h(ic_->tur == 2 ? "bağlam süresi doldu" : "bağlam iptal edildi");
  h.iptalTuru_ = ic_->tur;
  return h;
}

std::optional<std::chrono::steady_clock::time_point> Baglam::SonAn() const {
  std::lock_guard k(ic_->mu);
  return ic_->sonAn;
}

bool Baglam::Bekle(std::chrono::nanoseconds sure) const {
  auto an = std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(sure);
  std::unique_lock k(ic_->mu);
  while (!ic_->bitti) {
    if (ic_->cv.wait_until(k, an) == std::cv_status::timeout) return !ic_->bitti;
  }
  return false;
}

void Baglam::BitinceyeKadarBekle() const {
  std::unique_lock k(ic_->mu);
  ic_->cv.wait(k, [&] { return ic_->bitti; });
}

Baglam::Kayit Baglam::BitinceCagir(std::function<void()> f) const {
  Kayit r;
  {
    std::lock_guard k(ic_->mu);
    if (!ic_->bitti) {
      r.durum_ = ic_;
      r.no_ = ic_->sonrakiNo++;
      ic_->geriCagrilar.emplace(r.no_, std::move(f));
      return r;
    }
  }
  f();
  return r;
}

Baglam::Kayit::Kayit(Kayit&& o) noexcept : durum_(std::move(o.durum_)), no_(o.no_) { o.no_ = 0; }

Baglam::Kayit& Baglam::Kayit::operator=(Kayit&& o) noexcept {
  if (this != &o) {
    Kayit gecici(std::move(*this));
    durum_ = std::move(o.durum_);
    no_ = o.no_;
    o.no_ = 0;
  }
  return *this;
}

Baglam::Kayit::~Kayit() {
  if (!durum_ || !no_) return;
  auto* ic = static_cast<Baglam::Ic*>(durum_.get());
  std::unique_lock k(ic->mu);
  if (ic->geriCagrilar.erase(no_)) return;
  if (ic->calisanNo == no_ && ic->calisanIs == std::this_thread::get_id()) return;
  ic->cagriBitti.wait(k, [&] { return ic->calisanNo != no_; });
}

}  // namespace temel
