// Costs of the identity and fingerprint pieces: the portable SHA-256 against
// OpenSSL's on the same input sizes, the Client ID, and sealing/opening an
// identity record on Linux.
#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include <string>

#include "bulut/koruma.hpp"
#include "protokol/sunucu_kimligi.hpp"
#include "temel/sha256.hpp"

namespace {

void BM_Sha256Tasinabilir(benchmark::State& s) {
  const std::string veri(static_cast<size_t>(s.range(0)), 'x');
  for (auto _ : s) benchmark::DoNotOptimize(temel::Sha256(veri));
  s.SetBytesProcessed(int64_t(s.iterations()) * s.range(0));
}
BENCHMARK(BM_Sha256Tasinabilir)->Arg(64)->Arg(512)->Arg(1 << 20);

void BM_Sha256OpenSSL(benchmark::State& s) {
  const std::string veri(static_cast<size_t>(s.range(0)), 'x');
  unsigned char ozet[EVP_MAX_MD_SIZE];
  unsigned int n = 0;
  for (auto _ : s) {
    EVP_Digest(veri.data(), veri.size(), ozet, &n, EVP_sha256(), nullptr);
    benchmark::DoNotOptimize(ozet);
  }
  s.SetBytesProcessed(int64_t(s.iterations()) * s.range(0));
}
BENCHMARK(BM_Sha256OpenSSL)->Arg(64)->Arg(512)->Arg(1 << 20);

void BM_SunucuKimligi(benchmark::State& s) {
  for (auto _ : s) benchmark::DoNotOptimize(protokol::SunucuKimligi("27df7217cfd95a1aece02ee9872bb4e4"));
}
BENCHMARK(BM_SunucuKimligi);

const std::string kKayit =
    R"({"ajan_id":"ajan-1","anahtar":"0123456789abcdef0123456789abcdef","adres":"https://panel.ornek.test","zaman":"2025-03-01T08:15:30.123456789Z"})";

void BM_MuhurleVeAc(benchmark::State& s) {
  for (auto _ : s) {
    auto m = bulut::muhurle(kKayit, "entropi", "0f1e2d3c4b5a69788796a5b4c3d2e1f0");
    benchmark::DoNotOptimize(bulut::muhurAc(*m, "entropi", "0f1e2d3c4b5a69788796a5b4c3d2e1f0"));
  }
}
BENCHMARK(BM_MuhurleVeAc);

}  // namespace
