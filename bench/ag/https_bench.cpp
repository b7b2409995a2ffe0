// One pinned POST round trip to an in-process test panel on loopback, with
// the connection kept for reuse and with a fresh client (and handshake) per
// request, as the enrolment client does.
#include <benchmark/benchmark.h>

#include "ag/https.hpp"
#include "panel.hpp"

namespace {

testpanel::Merkez& panel() {
  static std::string hata;
  static auto m = testpanel::Merkez::Baslat({.sabitAnahtar = "anahtar"}, hata);
  return *m;
}

void post(benchmark::State& st, bool tekrar) {
  const auto& d = panel().Denetim();
  ag::Secenekler s;
  s.pin = d.pin;
  s.baglantiTekrar = tekrar;
  auto c = ag::Yeni(s);
  const ag::Basliklar b = {{"Content-Type", "application/json"}, {"Authorization", "Bearer anahtar"}};
  const std::string url = d.adres + "/api/v1/ajan/durum";
  for (auto _ : st) {
    auto y = c->Post(temel::Baglam(), url, b, R"({"sunucu":"PC"})");
    if (!y || y->durum != 200) st.SkipWithError("istek başarısız");
  }
}

void BM_PostBaglantiTekrar(benchmark::State& st) { post(st, true); }
void BM_PostHerIstekteYeni(benchmark::State& st) { post(st, false); }
BENCHMARK(BM_PostBaglantiTekrar)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PostHerIstekteYeni)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
