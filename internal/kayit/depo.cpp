// The journal store; see depo.hpp. Numbers and the chain head change only
// after a record's line is written and synced, so what the store reports is
// always what the disk holds.
#include "kayit/depo.hpp"

#include <algorithm>
#include <filesystem>

#include "kayit/satir.hpp"
#include "temel/bicim.hpp"
#include "temel/dosya.hpp"
#include "temel/metin.hpp"

namespace kayit {

namespace {

// Appends batches of chained records to day files and reads them back through an index kept per
// file. Ac completes the newest file's last line and finds the number and digest to go on from.
// Ekle builds a batch in memory, writes and syncs it, and then advances sonNo, sonOzet and
// dosyaBoyut; geriAl cuts a failed batch off again. Oku walks the files in name order, giving
// dosyaOku the index snapshot of each and storing the replaced ones. The append state is guarded
// by mu and the index map by izMu.
constexpr std::string_view kOnEk = "kayit-";
constexpr std::string_view kSonEk = ".jsonl";
constexpr size_t kOkumaTamponu = 4096;
constexpr size_t kSonKayitTamponu = 64 * 1024;
// A stretch of the reader's index closes after this many lines or bytes, so
// skipping is cheap and resuming inside one costs little.
constexpr uint32_t kParcaSatir = 128;
constexpr uint64_t kParcaBayt = 256 * 1024;
constexpr size_t kIzBayt = 32;

class GercekEkDosya final : public EkDosya {
 public:
  explicit GercekEkDosya(temel::Dosya d) : d_(std::move(d)) {}
  temel::Durum Yaz(std::string_view veri) override { return d_.Yaz(veri); }
  temel::Durum Esitle() override { return d_.Esitle(); }
  temel::Sonuc<uint64_t> Boyut() override { return d_.Boyut(); }
  temel::Durum Kes(uint64_t boyut) override { return d_.Kes(boyut); }
  temel::Durum Kapat() override { return d_.Kapat(); }

 private:
  temel::Dosya d_;
};

std::string dosyaAdi(std::string_view yol) {
  auto p = yol.find_last_of("/\\");
  return std::string(p == std::string_view::npos ? yol : yol.substr(p + 1));
}

// Reads exactly n bytes at offset bas into s; false when the file is shorter.
temel::Sonuc<bool> baytlarOku(temel::Dosya& d, uint64_t bas, size_t n, std::string& s) {
  if (auto r = d.Konum(bas); !r) return temel::HataVer(r.error());
  s.assign(n, '\0');
  size_t alinan = 0;
  while (alinan < n) {
    auto k = d.Oku(s.data() + alinan, n - alinan);
    if (!k) return temel::HataVer(k.error());
    // Zero bytes means the end of the file, which is an answer here and not an error; a short read
    // just goes round again.
    if (*k == 0) return false;
    alinan += *k;
  }
  return true;
}

// Rebuilds the file's last bytes up to and including this line's line feed, at most kIzBayt of
// them. A 100-byte line gives its last 31 bytes plus the line feed, 32 in all; a 10-byte line
// gives 11.
std::string izBaytlari(const std::string& satir) {
  std::string s = satir.size() + 1 > kIzBayt ? satir.substr(satir.size() + 1 - kIzBayt) : satir;
  s += '\n';
  return s;
}

}  // namespace

temel::Sonuc<std::unique_ptr<EkDosya>> GercekEkDosyaAc(const std::string& yol) {
  auto d = temel::Dosya::Ac(yol, {.kip = temel::Dosya::Kip::Ekle, .sahipOnly = true});
  if (!d) return temel::HataVer(d.error());
  return std::unique_ptr<EkDosya>(new GercekEkDosya(std::move(*d)));
}

// ---- internal steps ----

temel::Sonuc<std::vector<std::string>> Depo::dosyalar(std::string_view klasor) {
  namespace fs = std::filesystem;
  std::error_code ec;
  std::vector<std::string> adlar;
  fs::directory_iterator it(temel::Yol(klasor), ec), son;
  for (; !ec && it != son; it.increment(ec)) {
    std::string ad = temel::YolMetni(it->path().filename());
    // The length check also guarantees that EskileriSil can subtract both affix lengths from the
    // name without wrapping.
    if (ad.size() < kOnEk.size() + kSonEk.size() || !temel::BasliyorMu(ad, kOnEk) || !temel::BitiyorMu(ad, kSonEk))
      continue;
    std::error_code tec;
    if (it->is_directory(tec)) continue;
    adlar.push_back(std::move(ad));
  }
  if (ec)
    return temel::HataVer(
        temel::Hata("kayıt dosyaları listelenemedi: " + std::string(klasor) + ": " + ec.message(), ec.value()));
  // Directory order is unspecified. Callers take back() as the newest file, and Oku does a binary
  // search over the names, so both depend on this sort.
  std::sort(adlar.begin(), adlar.end());
  for (auto& a : adlar) a = temel::YolBirlestir(klasor, a);
  return adlar;
}

temel::Durum Depo::satirSonuTamamla(const std::string& yol) {
  auto d = temel::Dosya::Ac(yol, {.kip = temel::Dosya::Kip::OkuYaz});
  if (!d) {
    if (temel::YokHatasiMi(d.error())) return {};
    return temel::HataVer(d.error());
  }
  auto boyut = d->Boyut();
  if (!boyut) return temel::HataVer(boyut.error());
  if (*boyut == 0) return {};
  std::string son;
  auto ok = baytlarOku(*d, *boyut - 1, 1, son);
  if (!ok) return temel::HataVer(ok.error());
  if (*ok && son[0] == '\n') return {};
  // The read above moved the position; the line feed must follow the last byte, not replace one.
  if (auto r = d->Konum(*boyut); !r) return r;
  return d->Yaz("\n");
}

temel::Sonuc<std::optional<Kayit>> Depo::sonKayit(const std::string& yol) {
  auto d = temel::Dosya::Ac(yol, {.kip = temel::Dosya::Kip::Oku});
  if (!d) return temel::HataVer(d.error());
  SatirOkuyucu o(*d, kSonKayitTamponu, kAzamiSatir);
  std::optional<Kayit> son;
  std::string satir, sonSatir;
  bool tam = false;
  for (;;) {
    auto var = o.Sonraki(satir, tam);
    if (!var) return temel::SarVer("kayıt dosyası okunamadı: " + yol + ": %w", var.error());
    if (!*var) break;
    auto k = satirAyristir(satir);
    // A record without a digest is passed over, since the next record could not chain to it.
    // Whether the line was complete is not asked here.
    if (k && !k->Ozet.empty()) {
      son = std::move(*k);
      sonSatir = satir;
    }
  }
  if (son) son->Satir = std::move(sonSatir);
  return son;
}

temel::Durum Depo::satirlar(const std::string& yol, const std::function<bool(std::string_view)>& f) {
  auto d = temel::Dosya::Ac(yol, {.kip = temel::Dosya::Kip::Oku});
  if (!d) return temel::HataVer(d.error());
  SatirOkuyucu o(*d, kOkumaTamponu);
  std::string satir;
  bool tam = false;
  for (;;) {
    auto var = o.Sonraki(satir, tam);
    if (!var) return temel::HataVer(var.error());
    if (!*var || !tam) return {};
    if (!f(satir)) return {};
  }
}

temel::Sonuc<std::vector<Kayit>> Depo::tamTarama(std::string_view klasor, uint64_t sonra, int sinir) {
  if (sinir <= 0) return temel::HataVer("okuma sınırı pozitif olmalı");
  auto ds = dosyalar(klasor);
  if (!ds) return temel::HataVer(ds.error());
  std::vector<Kayit> sonuc;
  // The cast comes after the check for a positive limit; a negative one would turn into a huge
  // count.
  const size_t n = static_cast<size_t>(sinir);
  for (const auto& yol : *ds) {
    auto r = satirlar(yol, [&](std::string_view satir) {
      auto k = satirAyristir(satir);
      if (k && k->No > sonra) {
        k->Satir = std::string(satir);
        sonuc.push_back(std::move(*k));
      }
      return sonuc.size() < n;
    });
    if (!r) return temel::HataVer(r.error());
    if (sonuc.size() >= n) break;
  }
  return sonuc;
}

// ---- opening ----

temel::Sonuc<std::unique_ptr<Depo>> Depo::Ac(std::string_view klasor) {
  if (auto r = temel::KlasorOlustur(klasor, true); !r) return temel::HataVer(r.error());
  std::unique_ptr<Depo> d(new Depo());
  d->klasor = std::string(klasor);
  d->sonOzet = std::string(SifirOzet);
  d->saat = [] { return temel::Zaman::Simdi(); };
  d->dosyaAcici = GercekEkDosyaAc;
  auto ds = dosyalar(klasor);
  if (!ds) return temel::HataVer(ds.error());
  if (ds->empty()) return d;
  // Done before the search below: a record that lacks only its line feed would be counted by
  // sonKayit but skipped by readers. Once completed, both see it.
  if (auto r = satirSonuTamamla(ds->back()); !r)
    return temel::SarVer("kayıt dosyası onarılamadı: " + ds->back() + ": %w", r.error());
  // The newest file may hold no valid record (a run killed during the first
  // write of a new day): the numbering then continues from the newest file
  // that has one, so numbers already delivered are never handed out again.
  for (size_t i = ds->size(); i-- > 0;) {
    auto son = sonKayit((*ds)[i]);
    if (!son) return temel::HataVer(son.error());
    if (*son) {
      d->sonNo = (*son)->No;
      d->sonOzet = (*son)->Ozet;
      break;
    }
  }
  return d;
}

void Depo::SaatKur(std::function<temel::Zaman()> s) {
  std::lock_guard l(mu);
  saat = std::move(s);
}

void Depo::EkDosyaAciciKur(EkDosyaAcici a) {
  std::lock_guard l(mu);
  dosyaAcici = std::move(a);
}

// ---- appending ----

temel::Durum Depo::gunDosyasiAc(const std::string& gun) {
  std::string yol = temel::YolBirlestir(klasor, std::string(kOnEk) + gun + std::string(kSonEk));
  // A failed append of this run whose bytes could not be taken back leaves a
  // cut line; the next record must start on a line of its own.
  if (auto r = satirSonuTamamla(yol); !r) return temel::SarVer("kayıt dosyası onarılamadı: " + yol + ": %w", r.error());
  // Bytes of a failed append that could not be taken back may hold complete
  // records; a reader delivers them, so numbering goes on after them rather
  // than handing their numbers out twice (as an opening after a crash would).
  if (yenidenBul) {
    auto son = sonKayit(yol);
    if (!son) return temel::HataVer(son.error());
    // With sonNo 10 and a failed batch that left whole records 11 and 12 and a cut 13, sonKayit
    // finds 12 and the next record becomes 13.
    if (*son && (*son)->No > sonNo) {
      sonNo = (*son)->No;
      sonOzet = (*son)->Ozet;
    }
    // Cleared only after the search succeeded; on a read error the flag stays set and the next
    // Ekle searches again.
    yenidenBul = false;
  }
  auto d = dosyaAcici(yol);
  if (!d) return temel::HataVer(d.error());
  auto b = (*d)->Boyut();
  if (!b) return temel::HataVer(b.error());
  // The members change only once the file is open and its size known. The size is taken after the
  // line end was completed, so a later cut keeps that line feed.
  dosya = std::move(*d);
  dosyaGun = gun;
  dosyaBoyut = *b;
  return {};
}

// Takes a failed batch out by cutting the file back to dosyaBoyut, its length after the last good
// append. If the cut fails too, the file is closed, which sends the next Ekle through gunDosyasiAc
// to end the leftover line and look for leftover records.
void Depo::geriAl() {
  if (!dosya) return;
  if (!dosya->Kes(dosyaBoyut)) {
    (void)dosya->Kapat();
    dosya.reset();
    yenidenBul = true;
  }
}

temel::Sonuc<std::vector<Kayit>> Depo::Ekle(const std::vector<olay::Olay>& olaylar) {
  std::lock_guard l(mu);
  std::vector<Kayit> kayitlar;
  if (olaylar.empty()) return kayitlar;
  // The same reading stamps the records and picks the day file, so a batch appended around
  // midnight stays together in one file.
  const temel::Zaman simdi = saat();
  const std::string gun = simdi.Gun();
  if (!dosya || dosyaGun != gun) {
    if (dosya) {
      (void)dosya->Kapat();
      dosya.reset();
    }
    if (auto r = gunDosyasiAc(gun); !r) return temel::HataVer(r.error());
  }
  kayitlar.reserve(olaylar.size());
  std::string tampon;
  // Working copies: an early return leaves the members as they were. With sonNo 7, three events
  // get 8, 9 and 10, but sonNo becomes 10 only after the sync.
  uint64_t no = sonNo;
  std::string onceki = sonOzet;
  for (const auto& o : olaylar) {
    Kayit k;
    k.No = ++no;
    k.Zaman = simdi;
    k.Olay = o;
    k.OncekiOzet = onceki;
    // Needs the number, time, event and previous digest set first; the digest it yields is what
    // the next record in the batch chains to.
    if (auto r = ozetleVeKodla(k); !r) return temel::HataVer(r.error());
    tampon += k.Satir;
    tampon += '\n';
    onceki = k.Ozet;
    kayitlar.push_back(std::move(k));
  }
  if (auto r = dosya->Yaz(tampon); !r) {
    geriAl();
    return temel::SarVer("kayıt yazılamadı: %w", r.error());
  }
  // The bytes may already be in the file at this point, yet the caller is told the append failed,
  // so they are cut off as after a failed write.
  if (auto r = dosya->Esitle(); !r) {
    geriAl();
    return temel::SarVer("kayıt diske yazılamadı: %w", r.error());
  }
  dosyaBoyut += tampon.size();
  sonNo = no;
  sonOzet = std::move(onceki);
  return kayitlar;
}

uint64_t Depo::SonNo() {
  std::lock_guard l(mu);
  return sonNo;
}

temel::Durum Depo::Kapat() {
  std::lock_guard l(mu);
  if (!dosya) return {};
  auto r = dosya->Kapat();
  // Dropped even when closing failed. The store stays usable, because the next Ekle finds no open
  // file and opens one.
  dosya.reset();
  return r;
}

// ---- pruning ----

temel::Sonuc<int> Depo::EskileriSil(int gun, uint64_t korunan) {
  if (gun <= 0) return temel::HataVer("saklama süresi pozitif olmalı");
  // The clock is copied under the lock and called outside it, so the scan and the deletions don't
  // hold up appends.
  std::function<temel::Zaman()> s;
  {
    std::lock_guard l(mu);
    s = saat;
  }
  // On 2025-03-31 with gun 30 the threshold is 2025-03-01: the file of 2025-03-01 stays and that
  // of 2025-02-28 may go. Dates in this form sort as text in calendar order.
  const std::string esik = s().GunEkle(-gun).Gun();
  auto ds = dosyalar(klasor);
  if (!ds) return temel::HataVer(ds.error());
  int silinen = 0;
  // Written as i + 1 so that an empty list does not wrap around; the last entry, the newest file,
  // is not visited.
  for (size_t i = 0; i + 1 < ds->size(); ++i) {
    const std::string& yol = (*ds)[i];
    std::string ad = dosyaAdi(yol);
    std::string tarih = ad.substr(kOnEk.size(), ad.size() - kOnEk.size() - kSonEk.size());
    if (!(tarih < esik)) continue;
    auto son = sonKayit(yol);
    // A file that cannot be read is kept, as its last number is unknown. One that reads well but
    // holds no record can be deleted.
    if (!son) continue;
    if (*son && (*son)->No > korunan) continue;
    if (temel::DosyaSil(yol)) ++silinen;
  }
  return silinen;
}

// ---- reading ----

temel::Durum Depo::dosyaOku(const std::string& yol, uint64_t sonra, size_t sinir, std::vector<Kayit>& sonuc,
                            std::shared_ptr<const DosyaIzi>& iz) {
  // Taken before the file is read: if it grows meanwhile, the stored state is the older one and
  // the next call notices the difference.
  auto durum = dosyaDurumu(yol);
  if (!durum) return temel::HataVer(durum.error());
  const std::shared_ptr<const DosyaIzi> eski = iz;
  // True when an earlier read reached the end and the file has not changed since; the index then
  // covers it fully, and without a wanted stretch the file need not even be opened.
  const bool taze = eski && eski->sonunaKadar && eski->durum == *durum;
  // A stretch whose highest number is 128 is skipped for sonra 128 but read for sonra 127.
  auto gerekli = [&](const Parca& p) { return p.kayitVar && p.enBuyuk > sonra; };
  if (taze && std::none_of(eski->parcalar.begin(), eski->parcalar.end(), gerekli)) return {};

  auto d = temel::Dosya::Ac(yol, {.kip = temel::Dosya::Kip::Oku});
  if (!d) return temel::HataVer(d.error());
  SatirOkuyucu o(*d, kOkumaTamponu);
  std::string satir;
  bool tam = false;

  // Records above `sonra` from the stretches already indexed, in order.
  auto topla = [&](const std::vector<Parca>& parcalar) -> temel::Durum {
    // True while the reader stands at the end of the stretch just read, so neighbouring stretches
    // are read on without repositioning; a skipped one forces a new Basla.
    bool konumda = false;
    for (const auto& p : parcalar) {
      if (sonuc.size() >= sinir) return {};
      if (!gerekli(p)) {
        konumda = false;
        continue;
      }
      if (!konumda || o.Konum() != p.bas) {
        if (auto r = o.Basla(p.bas); !r) return r;
      }
      konumda = true;
      while (o.Konum() < p.son && sonuc.size() < sinir) {
        auto var = o.Sonraki(satir, tam);
        if (!var) return temel::HataVer(var.error());
        if (!*var || !tam) return {};  // shrunk under us; the next call rebuilds
        auto k = satirAyristir(satir);
        if (k && k->No > sonra) {
          k->Satir = satir;
          sonuc.push_back(std::move(*k));
        }
      }
    }
    return {};
  };

  if (taze) return topla(eski->parcalar);

  // Keep what is known when the file only grew: same file, not shorter than
  // the point reached, and the bytes before that point unchanged.
  auto yeni = std::make_shared<DosyaIzi>();
  bool uzat = false;
  if (eski && eski->durum.kimlik == durum->kimlik && eski->durum.aygit == durum->aygit &&
      durum->boyut >= eski->ulasilan) {
    if (eski->sonBaytlar.empty()) {
      uzat = eski->ulasilan == 0;
    } else {
      std::string b;
      // Identity and size alone would also match a file that was cut and rewritten in place. This
      // read moves the file position, which is why each later use of the reader begins with Basla.
      auto ok = baytlarOku(*d, eski->ulasilan - eski->sonBaytlar.size(), eski->sonBaytlar.size(), b);
      if (!ok) return temel::HataVer(ok.error());
      uzat = *ok && b == eski->sonBaytlar;
    }
  }
  // The old index is copied, not changed, because other readers may hold the same snapshot.
  // Without the copy, reading starts again from offset 0.
  if (uzat) *yeni = *eski;
  yeni->durum = *durum;
  yeni->sonunaKadar = false;

  // Indexed stretches come before the unread tail, which keeps the records in line order.
  if (auto r = topla(yeni->parcalar); !r) return r;

  if (sonuc.size() < sinir) {
    if (auto r = o.Basla(yeni->ulasilan); !r) return r;
    Parca p{.bas = yeni->ulasilan, .son = yeni->ulasilan};
    // A short last stretch goes on growing, rather than leaving a trail of
    // tiny stretches behind a file that is appended to slowly.
    if (!yeni->parcalar.empty()) {
      const Parca& s = yeni->parcalar.back();
      if (s.son == yeni->ulasilan && s.satir < kParcaSatir && s.son - s.bas < kParcaBayt) {
        p = s;
        // Taken out here and put back after the loop in its grown form. An error return in between
        // drops the whole new index, so nothing is lost from the old one.
        yeni->parcalar.pop_back();
      }
    }
    for (;;) {
      auto var = o.Sonraki(satir, tam);
      if (!var) return temel::HataVer(var.error());
      // An unfinished last line counts as the end. ulasilan stays in front of it, so a later call
      // reads it once it is complete.
      if (!*var || !tam) {
        yeni->sonunaKadar = true;
        break;
      }
      auto k = satirAyristir(satir);
      // A line that does not parse still counts towards the stretch's lines and bytes, so the
      // offsets stay gapless.
      if (k) {
        p.enBuyuk = p.kayitVar ? std::max(p.enBuyuk, k->No) : k->No;
        p.kayitVar = true;
        if (k->No > sonra && sonuc.size() < sinir) {
          k->Satir = satir;
          sonuc.push_back(std::move(*k));
        }
      }
      ++p.satir;
      p.son = o.Konum();
      yeni->ulasilan = p.son;
      yeni->sonBaytlar = izBaytlari(satir);
      if (p.satir >= kParcaSatir || p.son - p.bas >= kParcaBayt) {
        yeni->parcalar.push_back(p);
        p = Parca{.bas = p.son, .son = p.son};
      }
      // Checked after the line was indexed, so ulasilan covers what was delivered. sonunaKadar
      // stays false, and the next call carries on from here.
      if (sonuc.size() >= sinir) break;
    }
    if (p.satir > 0) yeni->parcalar.push_back(p);
  }
  // Replaced only on success; after an error the caller keeps the previous index.
  iz = std::move(yeni);
  return {};
}

temel::Sonuc<std::vector<Kayit>> Depo::Oku(uint64_t sonra, int sinir) {
  if (sinir <= 0) return temel::HataVer("okuma sınırı pozitif olmalı");
  auto ds = dosyalar(klasor);
  if (!ds) return temel::HataVer(ds.error());
  std::vector<std::string> adlar;
  std::vector<std::shared_ptr<const DosyaIzi>> izList;
  adlar.reserve(ds->size());
  izList.reserve(ds->size());
  {
    std::lock_guard l(izMu);
    for (const auto& yol : *ds) {
      adlar.push_back(dosyaAdi(yol));
      auto it = izler.find(adlar.back());
      izList.push_back(it == izler.end() ? nullptr : it->second);
    }
  }
  std::vector<Kayit> sonuc;
  const size_t n = static_cast<size_t>(sinir);
  std::vector<size_t> degisen;
  temel::Durum hata;
  for (size_t i = 0; i < ds->size(); ++i) {
    auto onceki = izList[i];
    hata = dosyaOku((*ds)[i], sonra, n, sonuc, izList[i]);
    // Comparing pointers is enough, since dosyaOku leaves iz alone or points it at a newly built
    // index.
    if (izList[i] != onceki) degisen.push_back(i);
    if (!hata || sonuc.size() >= n) break;
  }
  {
    std::lock_guard l(izMu);
    // Indexes built before a failure in a later file are still stored, and the error is returned
    // afterwards. When two calls overlap the last one stored wins, which is harmless because
    // dosyaOku checks an index against the file before using it.
    for (size_t i : degisen) izler[adlar[i]] = izList[i];
    // Forget files that are gone; a later file of the same name starts fresh.
    for (auto it = izler.begin(); it != izler.end();) {
      if (std::binary_search(adlar.begin(), adlar.end(), it->first))
        ++it;
      else
        it = izler.erase(it);
    }
  }
  if (!hata) return temel::HataVer(hata.error());
  return sonuc;
}

}  // namespace kayit
