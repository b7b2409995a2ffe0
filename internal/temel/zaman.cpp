// Calendar arithmetic on the proleptic Gregorian calendar (days_from_civil),
// RFC 3339 writing and reading, and compact durations; see zaman.hpp.
#include "temel/zaman.hpp"

#include <cstdio>
#include <ctime>

namespace temel {

namespace ic {
std::tm yerelTakvim(std::time_t t);  // platform file
}

namespace {

int64_t gunlerdenSivil(int64_t y, unsigned m, unsigned d) {
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

void sivilden(int64_t z, int64_t& y, unsigned& m, unsigned& d) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  y = static_cast<int64_t>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = doy - (153 * mp + 2) / 5 + 1;
  m = mp < 10 ? mp + 3 : mp - 9;
  y += m <= 2;
}

int64_t tabanBol(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

}  // namespace

Zaman Zaman::Sistemden(std::chrono::system_clock::time_point t) {
  auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(t.time_since_epoch()).count();
  Zaman z;
  z.saniye = tabanBol(ns, 1'000'000'000);
  z.nano = static_cast<int32_t>(ns - z.saniye * 1'000'000'000);
  return z;
}

Zaman Zaman::Simdi() { return Sistemden(std::chrono::system_clock::now()); }

std::chrono::system_clock::time_point Zaman::Sisteme() const {
  using namespace std::chrono;
  return system_clock::time_point(duration_cast<system_clock::duration>(seconds(saniye) + nanoseconds(nano)));
}

std::string Zaman::Gun() const {
  int64_t y;
  unsigned m, d;
  sivilden(tabanBol(saniye, 86400), y, m, d);
  char b[32];
  std::snprintf(b, sizeof b, "%04lld-%02u-%02u", static_cast<long long>(y), m, d);
  return b;
}

Zaman Zaman::GunEkle(int gun) const {
  Zaman z = *this;
  z.saniye += static_cast<int64_t>(gun) * 86400;
  return z;
}

Zaman Zaman::Ekle(std::chrono::nanoseconds d) const {
  int64_t toplam = static_cast<int64_t>(nano) + d.count() % 1'000'000'000;
  Zaman z = *this;
  z.saniye += d.count() / 1'000'000'000 + tabanBol(toplam, 1'000'000'000);
  z.nano = static_cast<int32_t>(toplam - tabanBol(toplam, 1'000'000'000) * 1'000'000'000);
  return z;
}

std::string Rfc3339(const Zaman& z) {
  int64_t gunler = tabanBol(z.saniye, 86400);
  int64_t gs = z.saniye - gunler * 86400;
  int64_t y;
  unsigned m, d;
  sivilden(gunler, y, m, d);
  char b[48];
  int n = std::snprintf(b, sizeof b, "%04lld-%02u-%02uT%02d:%02d:%02d", static_cast<long long>(y), m, d,
                        static_cast<int>(gs / 3600), static_cast<int>(gs / 60 % 60), static_cast<int>(gs % 60));
  std::string s(b, static_cast<size_t>(n));
  if (z.nano != 0) {
    char f[16];
    std::snprintf(f, sizeof f, "%09d", z.nano);
    std::string kesir(f);
    while (!kesir.empty() && kesir.back() == '0') kesir.pop_back();
    s += '.';
    s += kesir;
  }
  s += 'Z';
  return s;
}

Sonuc<Zaman> Rfc3339Oku(std::string_view t) {
  auto hata = [&] { return HataVer("geçersiz zaman: \"" + std::string(t) + "\""); };
  auto rakamlar = [&](size_t p, size_t n, int& out) {
    if (p + n > t.size()) return false;
    int v = 0;
    for (size_t i = p; i < p + n; ++i) {
      if (t[i] < '0' || t[i] > '9') return false;
      v = v * 10 + (t[i] - '0');
    }
    out = v;
    return true;
  };
  int Y, M, D, h, mi, s;
  if (!rakamlar(0, 4, Y) || t.size() < 20 || t[4] != '-' || !rakamlar(5, 2, M) || t[7] != '-' ||
      !rakamlar(8, 2, D) || (t[10] != 'T' && t[10] != 't') || !rakamlar(11, 2, h) || t[13] != ':' ||
      !rakamlar(14, 2, mi) || t[16] != ':' || !rakamlar(17, 2, s))
    return hata();
  if (M < 1 || M > 12 || D < 1 || h > 23 || mi > 59 || s > 59) return hata();
  static const int ayGun[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  bool artik = (Y % 4 == 0 && Y % 100 != 0) || Y % 400 == 0;
  if (D > ayGun[M - 1] || (M == 2 && D == 29 && !artik)) return hata();
  size_t p = 19;
  int32_t nano = 0;
  if (p < t.size() && t[p] == '.') {
    ++p;
    size_t bas = p;
    int64_t carpan = 100'000'000;
    while (p < t.size() && t[p] >= '0' && t[p] <= '9') {
      if (p - bas >= 9) return hata();
      nano += static_cast<int32_t>((t[p] - '0') * carpan);
      carpan /= 10;
      ++p;
    }
    if (p == bas) return hata();
  }
  int64_t kayma = 0;
  if (p < t.size() && (t[p] == 'Z' || t[p] == 'z')) {
    ++p;
  } else if (p < t.size() && (t[p] == '+' || t[p] == '-')) {
    int oh, om;
    if (!rakamlar(p + 1, 2, oh) || p + 3 >= t.size() || t[p + 3] != ':' || !rakamlar(p + 4, 2, om) || oh > 23 ||
        om > 59)
      return hata();
    kayma = (oh * 3600 + om * 60) * (t[p] == '+' ? 1 : -1);
    p += 6;
  } else {
    return hata();
  }
  if (p != t.size()) return hata();
  Zaman z;
  z.saniye = gunlerdenSivil(Y, static_cast<unsigned>(M), static_cast<unsigned>(D)) * 86400 + h * 3600 + mi * 60 + s -
             kayma;
  z.nano = nano;
  return z;
}

std::string YerelLogZamani() {
  std::time_t t = std::time(nullptr);
  std::tm tm = ic::yerelTakvim(t);
  char b[32];
  std::strftime(b, sizeof b, "%Y/%m/%d %H:%M:%S", &tm);
  return b;
}

std::string SureMetni(std::chrono::nanoseconds d) {
  // Same layout as the usual compact duration text: h, m, s with a trimmed
  // fraction of the second; below one second in ms, µs or ns.
  int64_t n = d.count();
  if (n == 0) return "0s";
  bool eksi = n < 0;
  uint64_t u = eksi ? static_cast<uint64_t>(-(n + 1)) + 1 : static_cast<uint64_t>(n);
  std::string s;
  auto kesirli = [](uint64_t v, uint64_t birim, int basamak) {
    std::string r = std::to_string(v / birim);
    uint64_t kalan = v % birim;
    if (kalan) {
      std::string f = std::to_string(kalan);
      f = std::string(static_cast<size_t>(basamak) - f.size(), '0') + f;
      while (!f.empty() && f.back() == '0') f.pop_back();
      r += "." + f;
    }
    return r;
  };
  if (u < 1'000'000'000ULL) {
    if (u < 1'000ULL)
      s = std::to_string(u) + "ns";
    else if (u < 1'000'000ULL)
      s = kesirli(u, 1'000ULL, 3) + "\xC2\xB5s";
    else
      s = kesirli(u, 1'000'000ULL, 6) + "ms";
  } else {
    uint64_t saniye = u / 1'000'000'000ULL;
    uint64_t kalanNs = u % 1'000'000'000ULL;
    uint64_t saat = saniye / 3600, dakika = saniye / 60 % 60, sn = saniye % 60;
    std::string snMetin = kesirli(sn * 1'000'000'000ULL + kalanNs, 1'000'000'000ULL, 9) + "s";
    if (saat)
      s = std::to_string(saat) + "h" + std::to_string(dakika) + "m" + snMetin;
    else if (dakika)
      s = std::to_string(dakika) + "m" + snMetin;
    else
      s = snMetin;
  }
  return eksi ? "-" + s : s;
}

}  // namespace temel
