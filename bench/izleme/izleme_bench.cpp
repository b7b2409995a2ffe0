// Cost of one application-collector poll: against this machine's process
// table (steady state, and a full read of every path for comparison), and
// against 1,000 scripted processes with and without newcomers.
#include <benchmark/benchmark.h>

#include "izleme/uygulama.hpp"

namespace {

using namespace izleme;

class SabitOturum : public OturumKaynagi {
 public:
  std::optional<std::string> KonsolOturumu() const override { return "1"; }
  std::string Bilgi(std::string_view, OturumSinifi s) const override {
    return s == OturumSinifi::KullaniciAdi ? "ali" : "ALAN";
  }
};

// 1,000 processes; each listing replaces `yeni` of them by new identifiers.
class SahteSurecler : public SurecKaynagi {
 public:
  explicit SahteSurecler(int yeni) : yeni_(yeni) {
    for (uint32_t i = 0; i < 1000; ++i) liste_.push_back({1000 + 4 * i, "uygulama" + std::to_string(i) + ".exe"});
  }
  temel::Sonuc<std::vector<SurecGirdisi>> Listele() override {
    for (int i = 0; i < yeni_; ++i) {
      auto& g = liste_[sira_++ % liste_.size()];
      g.PID = sonraki_ += 4;
    }
    return liste_;
  }
  std::string Yol(uint32_t pid) override { return "C:\\Program Files\\Uygulama\\" + std::to_string(pid) + ".exe"; }

 private:
  int yeni_;
  size_t sira_ = 0;
  uint32_t sonraki_ = 1'000'000;
  std::vector<SurecGirdisi> liste_;
};

void GercekYoklama(benchmark::State& s) {
  UygulamaToplayici t("PC", {});
  t.BazAl();
  size_t olay = 0;
  for (auto _ : s) olay += t.Yokla().size();
  auto l = SistemSurecKaynagi()->Listele();
  s.counters["surec"] = l ? static_cast<double>(l->size()) : 0;
  s.counters["olay"] = static_cast<double>(olay);
}
BENCHMARK(GercekYoklama)->Unit(benchmark::kMicrosecond);

// What a poll costs when it reads the path of every process.
void GercekTumYollar(benchmark::State& s) {
  auto k = SistemSurecKaynagi();
  for (auto _ : s) {
    auto l = k->Listele();
    if (!l) continue;
    for (const auto& g : *l) benchmark::DoNotOptimize(k->Yol(g.PID));
  }
}
BENCHMARK(GercekTumYollar)->Unit(benchmark::kMicrosecond);

void SahteBinSurec(benchmark::State& s) {
  UygulamaSecenegi sec;
  sec.surecler = std::make_shared<SahteSurecler>(static_cast<int>(s.range(0)));
  sec.oturum = std::make_shared<SabitOturum>();
  UygulamaToplayici t("PC", {"oyun.exe"}, sec);
  t.BazAl();
  size_t olay = 0;
  for (auto _ : s) olay += t.Yokla().size();
  s.counters["olay/yoklama"] = benchmark::Counter(static_cast<double>(olay), benchmark::Counter::kAvgIterations);
}
BENCHMARK(SahteBinSurec)->Arg(0)->Arg(10)->Unit(benchmark::kMicrosecond);

}  // namespace
