// Wire form of the panel messages: member order, the omission rules, null
// versus empty lists, times and floats, and the reply readers.
#include <gtest/gtest.h>

#include "protokol/mesajlar.hpp"

namespace protokol {
namespace {

temel::Zaman zaman(int64_t saniye, int32_t nano = 0) { return temel::Zaman{saniye, nano}; }

template <class T>
T oku(std::string_view metin) {
  auto v = temel::json::Ayristir(metin);
  EXPECT_TRUE(v) << metin;
  T t;
  auto d = JsonOku(*v, t);
  EXPECT_TRUE(d) << metin << ": " << d.error().Mesaj();
  return t;
}

TEST(TanitIstegi, UrunBossaYazilmaz) {
  TanitIstegi t{"PC1", "1.0.9", "27df7217cfd95a1aece02ee9872bb4e4", "client"};
  EXPECT_EQ(t.Json(), R"({"sunucu":"PC1","surum":"1.0.9","parmak_izi":"27df7217cfd95a1aece02ee9872bb4e4","urun":"client"})");
  t.urun.clear();
  t.sunucu.clear();
  EXPECT_EQ(t.Json(), R"({"sunucu":"","surum":"1.0.9","parmak_izi":"27df7217cfd95a1aece02ee9872bb4e4"})");
}

TEST(AjanDurum, KomutSonucuYoksaUyeYokListelerNull) {
  AjanDurum d;
  d.sunucu = "PC1";
  d.surum = "1.0.9";
  d.zaman = zaman(1740816930, 500000000);
  d.son_kayit_no = 18446744073709551615ull;
  d.ayar_surum = -3;
  EXPECT_EQ(d.Json(),
            R"({"sunucu":"PC1","surum":"1.0.9","zaman":"2025-03-01T08:15:30.5Z","baslangic":"0001-01-01T00:00:00Z",)"
            R"("son_kayit_no":18446744073709551615,"ayar_surum":-3,"alanlar":null,"suruculer":null,"engeller":null})");

  // Filled-but-empty lists that are not omitted when empty are written as [];
  // the omitted ones disappear whether null or empty.
  d.alanlar.emplace();
  d.suruculer.emplace();
  d.engeller.emplace();
  d.komut_sonuclari.emplace();
  d.hatalar.emplace();
  d.ipler.emplace();
  EXPECT_EQ(d.Json(),
            R"({"sunucu":"PC1","surum":"1.0.9","zaman":"2025-03-01T08:15:30.5Z","baslangic":"0001-01-01T00:00:00Z",)"
            R"("son_kayit_no":18446744073709551615,"ayar_surum":-3,"alanlar":[],"suruculer":[],"engeller":[]})");
}

TEST(AjanDurum, DoluUyeler) {
  AjanDurum d;
  d.zaman = zaman(0);
  d.komut_sonuclari = std::vector<KomutSonucu>{{"k1", true, "tamam", zaman(1)}, {"k2", false, "", zaman(2, 1)}};
  d.hatalar = std::vector<std::string>{"a"};
  d.ipler = std::vector<std::string>{"10.0.0.1", "::1"};
  d.sunucu_kimlik = "KV-QN46-HSGC-QHWB";
  d.engeller = std::vector<EngelBilgisi>{{"e1", "sonlandir", "x.exe", zaman(3), temel::Zaman::Sifir(), "yasak"}};
  d.alanlar = std::vector<AlanDurumu>{{"C:\\", "usb", "izle", ""}, {"D:\\", "usb", "izle", "m"}};
  EXPECT_EQ(d.Json(),
            R"({"sunucu":"","surum":"","zaman":"1970-01-01T00:00:00Z","baslangic":"0001-01-01T00:00:00Z",)"
            R"("son_kayit_no":0,"ayar_surum":0,)"
            R"("alanlar":[{"yol":"C:\\","tur":"usb","denetim":"izle"},{"yol":"D:\\","tur":"usb","denetim":"izle","mesaj":"m"}],)"
            R"("suruculer":null,)"
            R"("engeller":[{"id":"e1","adim":"sonlandir","hedef":"x.exe","zaman":"1970-01-01T00:00:03Z",)"
            R"("bitis":"0001-01-01T00:00:00Z","neden":"yasak"}],)"
            R"("komut_sonuclari":[{"id":"k1","basari":true,"mesaj":"tamam","zaman":"1970-01-01T00:00:01Z"},)"
            R"({"id":"k2","basari":false,"mesaj":"","zaman":"1970-01-01T00:00:02.000000001Z"}],)"
            R"("hatalar":["a"],"ipler":["10.0.0.1","::1"],"sunucu_kimlik":"KV-QN46-HSGC-QHWB"})");
}

TEST(AjanDurum, AyarNesnesiAyarYazicisiylaYazilir) {
  AjanDurum d;
  ayar::Ayar a = ayar::Varsayilan();
  a.veri_klasoru.clear();
  d.ayar = a;
  temel::JsonYazici y;
  ayar::JsonYaz(y, a);
  const std::string json = d.Json();
  EXPECT_NE(json.find(R"("ayar_surum":0,"ayar":)" + y.Metni() + R"(,"alanlar":null)"), std::string::npos) << json;
}

TEST(Donanim, EnvanterYokkenBicim) {
  Donanim d;
  d.zaman = zaman(1740816930);
  d.hata = "envanter alınamadı: x";
  EXPECT_EQ(d.Json(),
            R"({"zaman":"2025-03-01T08:15:30Z","islemci_yuk":0,"bellek_mb":0,"bos_bellek_mb":0,)"
            R"("acilis":"0001-01-01T00:00:00Z","diskler":null,"birimler":null,"hata":"envanter alınamadı: x"})");
}

TEST(Donanim, AntivirusGuncelYalnizcaBilinirkenYazilir) {
  struct D {
    std::optional<bool> deger;
    const char* beklenen;  // suffix of the JSON text
  };
  for (const D& d : {D{std::nullopt, R"("birimler":null})"}, D{true, R"("antivirus_guncel":true})"},
                     D{false, R"("antivirus_guncel":false})"}}) {
    Donanim h;
    h.antivirus_guncel = d.deger;
    const std::string j = h.Json();
    EXPECT_TRUE(j.ends_with(d.beklenen)) << j;
    EXPECT_EQ(j.find("antivirus_guncel") != std::string::npos, d.deger.has_value()) << j;
  }
}

TEST(Donanim, DoluEnvanter) {
  Donanim d;
  d.zaman = zaman(0);
  d.uretici = "U";
  d.model = "M";
  d.islemci = "CPU";
  d.islemci_yuk = 37;
  d.bellek_mb = 16384;
  d.bos_bellek_mb = 2048;
  d.isletim = "Windows 11";
  d.diskler = std::vector<DonanimDisk>{{"Disk 0", "", "SSD", "", 512, "Healthy", "", 41, 3, 0, 0, 0}};
  d.birimler = std::vector<DonanimBirim>{{"C:", "Sistem", 475.5, 0.1}, {"D:", "", 100, 1e21}};
  d.sanal_diskler.emplace();
  d.denetleyiciler = std::vector<DonanimSanal>{{"NVMe", "OK", "", "nvme"}};
  d.sicakliklar = std::vector<double>{41.5, 40};
  d.smart_uyari = std::vector<std::string>{"Disk 1"};
  d.antivirus = "Defender";
  d.guncelleme_durumu = "bekliyor";
  d.bekleyen_guncelleme = 2;
  EXPECT_EQ(d.Json(),
            R"({"zaman":"1970-01-01T00:00:00Z","uretici":"U","model":"M","islemci":"CPU","islemci_yuk":37,)"
            R"("bellek_mb":16384,"bos_bellek_mb":2048,"acilis":"0001-01-01T00:00:00Z","isletim":"Windows 11",)"
            R"("diskler":[{"ad":"Disk 0","tur":"SSD","boyut_gb":512,"saglik":"Healthy","sicaklik":41,"asinma":3}],)"
            R"("birimler":[{"harf":"C:","etiket":"Sistem","boyut_gb":475.5,"bos_gb":0.1},)"
            R"({"harf":"D:","boyut_gb":100,"bos_gb":1e+21}],)"
            R"("denetleyiciler":[{"ad":"NVMe","saglik":"OK","tur":"nvme"}],"sicakliklar":[41.5,40],)"
            R"("smart_uyari":["Disk 1"],"antivirus":"Defender","guncelleme_durumu":"bekliyor","bekleyen_guncelleme":2})");
}

TEST(DonanimSanal, BosDurumVeTurYazilmaz) {
  EXPECT_EQ((DonanimSanal{"a", "", "", ""}.Json()), R"({"ad":"a","saglik":""})");
  EXPECT_EQ((DonanimSanal{"a", "b", "c", "d"}.Json()), R"({"ad":"a","saglik":"b","durum":"c","tur":"d"})");
}

TEST(EslesmeKodu, YazmaVeOkumaGidisDonus) {
  EslesmeKodu e{"KV-QN46-HSGC-QHWB", "123456", zaman(1740816930, 500000000), false, ""};
  EXPECT_EQ(e.Json(), R"({"sunucu_kimlik":"KV-QN46-HSGC-QHWB","kod":"123456","bitis":"2025-03-01T08:15:30.5Z","eslesmis":false})");
  const auto geri = oku<EslesmeKodu>(e.Json());
  EXPECT_EQ(geri.bitis, e.bitis);
  EXPECT_EQ(geri.kod, "123456");

  EslesmeKodu p{"KV-X", "", temel::Zaman::Sifir(), true, "Muhasebe"};
  EXPECT_EQ(p.Json(), R"({"sunucu_kimlik":"KV-X","bitis":"0001-01-01T00:00:00Z","eslesmis":true,"hesap":"Muhasebe"})");
}

TEST(EslesmeKodu, BitisYoksaSifirZaman) {
  const auto e = oku<EslesmeKodu>(R"({"SUNUCU_KIMLIK":"KV-1","kod":"654321","eslesmis":true,"fazla":[1,2]})");
  EXPECT_TRUE(e.bitis.SifirMi());
  EXPECT_EQ(e.sunucu_kimlik, "KV-1");
  EXPECT_EQ(e.kod, "654321");
  EXPECT_TRUE(e.eslesmis);
  EXPECT_EQ(e.hesap, "");
}

TEST(YanitOkuma, YanlisTurHatadir) {
  const char* kotu[] = {
      R"({"ajan_id":5})",
      R"({"anahtar":true})",
      R"([])",
      R"("metin")",
  };
  for (const char* m : kotu) {
    auto v = temel::json::Ayristir(m);
    ASSERT_TRUE(v);
    KaydolYaniti k;
    EXPECT_FALSE(JsonOku(*v, k)) << m;
  }
  for (const char* m : {R"({"bitis":"dün"})", R"({"eslesmis":"evet"})"}) {
    auto v = temel::json::Ayristir(m);
    ASSERT_TRUE(v);
    EslesmeKodu e;
    EXPECT_FALSE(JsonOku(*v, e)) << m;
  }
  for (const char* m : {R"({"komutlar":{}})", R"({"komutlar":[1]})", R"({"ayar_surum":1.5})", R"({"ayar":[]})"}) {
    auto v = temel::json::Ayristir(m);
    ASSERT_TRUE(v);
    DurumYaniti d;
    EXPECT_FALSE(JsonOku(*v, d)) << m;
  }
}

TEST(DurumYaniti, OkumaVeYazma) {
  const auto y = oku<DurumYaniti>(
      R"({"ayar_surum":7,"ayar":{"ayar_surum":3,"engel":{"site":["ornek.com"]}},)"
      R"("komutlar":[{"id":"1","tur":"mesaj","arg":"merhaba","zaman":"2025-03-01T08:15:30.123456789Z"},)"
      R"({"ID":"2","TUR":"kilitle"}]})");
  EXPECT_EQ(y.ayar_surum, 7);
  ASSERT_TRUE(y.ayar);
  EXPECT_EQ(y.ayar->ayar_surum, 3);
  // Keys the panel leaves out keep their defaults.
  EXPECT_EQ(y.ayar->engel.usb, "izle");
  EXPECT_EQ(y.ayar->engel.site, (ayar::Liste{{"ornek.com"}}));
  EXPECT_EQ(y.ayar->eposta.tehlikeli_uzantilar, ayar::Varsayilan().eposta.tehlikeli_uzantilar);
  ASSERT_TRUE(y.komutlar);
  ASSERT_EQ(y.komutlar->size(), 2u);
  EXPECT_EQ((*y.komutlar)[0].zaman, zaman(1740816930, 123456789));
  EXPECT_EQ((*y.komutlar)[0].arg, "merhaba");
  EXPECT_EQ((*y.komutlar)[1].id, "2");
  EXPECT_EQ((*y.komutlar)[1].tur, "kilitle");
  EXPECT_TRUE((*y.komutlar)[1].zaman.SifirMi());
  EXPECT_EQ((*y.komutlar)[1].Json(), R"({"id":"2","tur":"kilitle","zaman":"0001-01-01T00:00:00Z"})");

  const auto bos = oku<DurumYaniti>(R"({"ayar":null,"komutlar":null})");
  EXPECT_FALSE(bos.ayar);
  EXPECT_FALSE(bos.komutlar);
  EXPECT_EQ(bos.Json(), R"({"ayar_surum":0})");
}

TEST(KaydolYaniti, Okuma) {
  const auto k = oku<KaydolYaniti>(R"({"Ajan_Id":"a-1","anahtar":"k","fazla":1})");
  EXPECT_EQ(k.ajan_id, "a-1");
  EXPECT_EQ(k.anahtar, "k");
  EXPECT_EQ(k.Json(), R"({"ajan_id":"a-1","anahtar":"k"})");
  const auto n = oku<KaydolYaniti>("null");
  EXPECT_EQ(n.ajan_id, "");
}

TEST(Zaman, YarimSaniyeVeTamSaniye) {
  KomutSonucu s{"x", true, "", zaman(1740816930, 500000000)};
  EXPECT_NE(s.Json().find(R"("zaman":"2025-03-01T08:15:30.5Z")"), std::string::npos) << s.Json();
  s.zaman = zaman(1740816930);
  EXPECT_NE(s.Json().find(R"("zaman":"2025-03-01T08:15:30Z")"), std::string::npos) << s.Json();
  const auto k = oku<Komut>(R"({"zaman":"2025-03-01T08:15:30.5Z"})");
  EXPECT_EQ(k.zaman, zaman(1740816930, 500000000));
}

}  // namespace
}  // namespace protokol
