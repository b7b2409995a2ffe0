// Buffered line reading; see satir.hpp.
#include "kayit/satir.hpp"

#include <cstring>

#include "temel/bicim.hpp"

namespace kayit {

temel::Durum SatirOkuyucu::Basla(uint64_t bas) {
  if (auto r = d_.Konum(bas); !r) return r;
  bas_ = son_ = 0;
  konum_ = bas;
  bitti_ = false;
  return {};
}

temel::Sonuc<bool> SatirOkuyucu::Sonraki(std::string& satir, bool& tam) {
  satir.clear();
  tam = false;
  if (buf_.size() != tampon_) buf_.resize(tampon_);
  for (;;) {
    if (bas_ < son_) {
      const char* p = buf_.data() + bas_;
      size_t n = son_ - bas_;
      const void* lf = std::memchr(p, '\n', n);
      size_t al = lf ? static_cast<size_t>(static_cast<const char*>(lf) - p) : n;
      if (azami_ && satir.size() + al > azami_)
        return temel::HataVer(temel::Bicim("satır %d baytlık sınırı aşıyor", azami_));
      satir.append(p, al);
      if (lf) {
        bas_ += al + 1;
        konum_ += satir.size() + 1;
        tam = true;
        return true;
      }
      bas_ = son_;
    }
    if (bitti_) break;
    auto n = d_.Oku(buf_.data(), buf_.size());
    if (!n) return temel::HataVer(n.error());
    bas_ = 0;
    son_ = *n;
    if (*n == 0) bitti_ = true;
  }
  if (satir.empty()) return false;
  konum_ += satir.size();
  return true;
}

}  // namespace kayit
