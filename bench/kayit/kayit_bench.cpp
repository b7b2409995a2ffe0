// Journal benchmarks. Appending: events per second with one write and one
// sync each, beside a plain loop of write + fdatasync of lines of the same
// size in the same folder. Reading: Oku after the last-but-500 and after 0
// over 1,000,000 records in 30 day files, indexed against the full scan.
// They report; nothing here gates a build.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "kayit/depo.hpp"
#include "kayit/kayit.hpp"
#include "ortak/fikstur.hpp"
#include "temel/dosya.hpp"

namespace {

namespace fs = std::filesystem;

using benchortak::GeciciKlasor;
using benchortak::ornekOlay;

// ---- appending ----

size_t gLineSize = 0;

void BM_Ekle(benchmark::State& st) {
  GeciciKlasor k("kv-bench-ekle");
  auto d = kayit::Depo::Ac(temel::YolMetni(k.yol()));
  if (!d) {
    st.SkipWithError(d.error().Mesaj().c_str());
    return;
  }
  int i = 0;
  for (auto _ : st) {
    auto r = (*d)->Ekle({ornekOlay(static_cast<uint64_t>(i++))});
    if (!r) {
      st.SkipWithError(r.error().Mesaj().c_str());
      break;
    }
    gLineSize = r->back().Satir.size() + 1;
  }
  st.SetItemsProcessed(st.iterations());
  st.counters["satir_bayt"] = static_cast<double>(gLineSize);
}

void BM_DuzYazEsitle(benchmark::State& st) {
  GeciciKlasor k("kv-bench-duz");
  // Lines of the journal's size (taken from a real record).
  kayit::Kayit kk{.No = 123456, .Zaman = temel::Zaman::Simdi(), .Olay = ornekOlay(1),
                  .OncekiOzet = std::string(kayit::SifirOzet), .Ozet = std::string(64, 'a')};
  std::string satir = kayit::kodla(kk) + "\n";
  std::string yol = temel::YolMetni(k.yol() / "duz.jsonl");
  int fd = ::open(yol.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
  for (auto _ : st) {
    if (::write(fd, satir.data(), satir.size()) != static_cast<ssize_t>(satir.size()) || ::fdatasync(fd) != 0) {
      st.SkipWithError("yazılamadı");
      break;
    }
  }
  ::close(fd);
  st.SetItemsProcessed(st.iterations());
  st.counters["satir_bayt"] = static_cast<double>(satir.size());
}

// ---- reading ----

constexpr uint64_t kKayit = 1'000'000;
constexpr int kDosya = 30;

// 1M correct, chained records over 30 day files, written straight to disk.
const std::string& fikstur() {
  static GeciciKlasor k("kv-bench-oku");
  static const std::string yol = [] {
    benchortak::gunlukFiksturYaz(k.yol(), kKayit, kDosya);
    return temel::YolMetni(k.yol());
  }();
  return yol;
}

void okuBench(benchmark::State& st, uint64_t sonra, bool dizinli, bool soguk) {
  const std::string& k = fikstur();
  std::unique_ptr<kayit::Depo> d;
  auto yeni = [&] { d = std::move(*kayit::Depo::Ac(k)); };
  yeni();
  if (dizinli && !soguk) (void)d->Oku(sonra, 500);  // the index is built once, by the first call
  size_t n = 0;
  for (auto _ : st) {
    if (soguk) {
      st.PauseTiming();
      yeni();
      st.ResumeTiming();
    }
    auto r = dizinli ? d->Oku(sonra, 500) : kayit::Depo::tamTarama(k, sonra, 500);
    if (!r) {
      st.SkipWithError(r.error().Mesaj().c_str());
      break;
    }
    n = r->size();
    benchmark::DoNotOptimize(r->data());
  }
  st.counters["kayit"] = static_cast<double>(n);
}


}  // namespace

// Alternated, on wall-clock time: the disk's sync latency dominates and
// drifts, so each pair runs back to back several times.
BENCHMARK(BM_Ekle)->MinTime(2)->UseRealTime()->Unit(benchmark::kMicrosecond)->Repetitions(3);
BENCHMARK(BM_DuzYazEsitle)->MinTime(2)->UseRealTime()->Unit(benchmark::kMicrosecond)->Repetitions(3);
BENCHMARK_CAPTURE(okuBench, dizinli_sonra_son_eksi_500, kKayit - 500, true, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(okuBench, dizinli_sonra_0, uint64_t{0}, true, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(okuBench, tam_tarama_sonra_son_eksi_500, kKayit - 500, false, false)
    ->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(okuBench, tam_tarama_sonra_0, uint64_t{0}, false, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(okuBench, dizinli_ilk_cagri_sonra_son_eksi_500, kKayit - 500, true, true)
    ->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();
