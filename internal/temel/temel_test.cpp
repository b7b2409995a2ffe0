// Foundation tests: the byte-exact JSON escapes, time and duration texts,
// Windows argument quoting, scopes, the channel, files and child processes.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <thread>

#include "temel/baglam.hpp"
#include "temel/bicim.hpp"
#include "temel/dosya.hpp"
#include "temel/json.hpp"
#include "temel/kanal.hpp"
#include "temel/log.hpp"
#include "temel/metin.hpp"
#include "temel/surec.hpp"
#include "temel/zaman.hpp"

using namespace temel;
using namespace std::chrono_literals;

TEST(JsonMetin, Kacislar) {
  struct {
    std::string girdi, beklenen;
  } tablo[] = {
      {"", R"("")"},
      {"a\"b\\c", R"("a\"b\\c")"},
      {"\b\f\n\r\t", R"("\b\f\n\r\t")"},
      {std::string("\x00\x01\x1f", 3), R"("\u0000\u0001\u001f")"},
      {"<a>&", R"("\u003ca\u003e\u0026")"},
      {"\xE2\x80\xA8|\xE2\x80\xA9", R"("\u2028|\u2029")"},
      {"çğıöşü ÇĞİÖŞÜ €𝄞", "\"çğıöşü ÇĞİÖŞÜ €𝄞\""},
      {"\x7f", "\"\x7f\""},
      // Invalid UTF-8: a stray continuation byte, a lone lead byte, an
      // overlong "/", an encoded surrogate, a value above U+10FFFF, a cut sequence.
      {"a\x80z", R"("a\ufffdz")"},
      {"\xC3", R"("\ufffd")"},
      {"\xC0\xAF", R"("\ufffd\ufffd")"},
      {"\xED\xA0\x80", R"("\ufffd\ufffd\ufffd")"},
      {"\xF4\x90\x80\x80", R"("\ufffd\ufffd\ufffd\ufffd")"},
      {"\xE2\x82", R"("\ufffd\ufffd")"},
      {"\xFF\xFE", R"("\ufffd\ufffd")"},
  };
  for (auto& s : tablo) EXPECT_EQ(JsonMetin(s.girdi), s.beklenen) << s.beklenen;
}

TEST(JsonYazici, SikiVeGirintili) {
  JsonYazici k;
  k.NesneBasla().Alan("a", 1).Anahtar("b").MetinDizisi(std::optional<std::vector<std::string>>{}).Anahtar("c");
  k.DiziBasla().DiziBitir().Anahtar("d").NesneBasla().NesneBitir().Alan("e", 1.5).Alan("f", true).NesneBitir();
  EXPECT_EQ(k.Metni(), R"({"a":1,"b":null,"c":[],"d":{},"e":1.5,"f":true})");

  JsonYazici g(2);
  g.NesneBasla().Alan("a", "x").Anahtar("b").MetinDizisi(std::vector<std::string>{"1", "2"}).Anahtar("c");
  g.DiziBasla().DiziBitir().Anahtar("d").NesneBasla().Alan("e", 0).NesneBitir().NesneBitir();
  EXPECT_EQ(g.Metni(), "{\n  \"a\": \"x\",\n  \"b\": [\n    \"1\",\n    \"2\"\n  ],\n  \"c\": [],\n  \"d\": {\n    \"e\": 0\n  }\n}");
}

TEST(JsonYazici, Ondaliklar) {
  struct {
    double v;
    const char* m;
  } tablo[] = {{0, "0"}, {2, "2"}, {12.5, "12.5"}, {0.1, "0.1"}, {-3.25, "-3.25"}, {1e21, "1e+21"}, {123456789.0, "123456789"}};
  for (auto& t : tablo) {
    JsonYazici y;
    y.Ondalik(t.v);
    EXPECT_EQ(y.Metni(), t.m);
  }
}

TEST(Zaman, Rfc3339Kesirler) {
  struct {
    int64_t sn;
    int32_t ns;
    const char* m;
  } tablo[] = {
      {1740816930, 500'000'000, "2025-03-01T08:15:30.5Z"},
      {1740816930, 120'000'000, "2025-03-01T08:15:30.12Z"},
      {1740816930, 0, "2025-03-01T08:15:30Z"},
      {1740816930, 1, "2025-03-01T08:15:30.000000001Z"},
      {0, 0, "1970-01-01T00:00:00Z"},
      {-1, 999'999'999, "1969-12-31T23:59:59.999999999Z"},
      {-62135596800, 0, "0001-01-01T00:00:00Z"},
      {951782400, 0, "2000-02-29T00:00:00Z"},
  };
  for (auto& t : tablo) {
    Zaman z{t.sn, t.ns};
    EXPECT_EQ(Rfc3339(z), t.m);
    auto geri = Rfc3339Oku(t.m);
    ASSERT_TRUE(geri) << t.m;
    EXPECT_EQ(*geri, z) << t.m;
  }
  EXPECT_TRUE(Zaman::Sifir().SifirMi());
  EXPECT_EQ(Rfc3339(Zaman::Sifir()), "0001-01-01T00:00:00Z");
}

TEST(Zaman, OkumaKaymaVeHatalar) {
  auto z = Rfc3339Oku("2025-03-01T11:15:30.25+03:00");
  ASSERT_TRUE(z);
  EXPECT_EQ(Rfc3339(*z), "2025-03-01T08:15:30.25Z");
  for (const char* kotu : {"", "2025-03-01", "2025-02-30T00:00:00Z", "2025-03-01T08:15:30", "2025-03-01T08:15:30.Z",
                           "2025-03-01T08:15:30.1234567891Z", "2025-03-01T24:00:00Z", "2025-03-01T08:15:30Zx"})
    EXPECT_FALSE(Rfc3339Oku(kotu)) << kotu;
  EXPECT_EQ((Zaman{1740816930, 0}.Gun()), "2025-03-01");
  EXPECT_EQ((Zaman{1740816930, 0}.GunEkle(-29).Gun()), "2025-01-31");
}

TEST(Zaman, SureMetni) {
  struct {
    std::chrono::nanoseconds d;
    const char* m;
  } tablo[] = {{0s, "0s"},         {5s, "5s"},           {60s, "1m0s"},          {80s, "1m20s"},   {160s, "2m40s"},
               {300s, "5m0s"},     {1800s, "30m0s"},     {3600s, "1h0m0s"},      {6h, "6h0m0s"},   {1500ms, "1.5s"},
               {300ms, "300ms"},   {1ns, "1ns"},         {1500us, "1.5ms"},      {-5s, "-5s"},     {90min, "1h30m0s"}};
  for (auto& t : tablo) EXPECT_EQ(SureMetni(t.d), t.m);
  EXPECT_EQ(Bicim("%s sonra (%v) %d%% %v", "1m0s", 2min, 5, true), "1m0s sonra (2m0s) 5% true");
}

TEST(Hata, SarmaNedeniKorur) {
  Hata kok("kök", 2);
  Hata h = Hata::Sar("ayar dosyası bozuk: %w", kok);
  EXPECT_EQ(h.Mesaj(), "ayar dosyası bozuk: kök");
  EXPECT_EQ(h.Kod(), 2);
  ASSERT_NE(h.Neden(), nullptr);
  EXPECT_TRUE(h.Iceriyor("kök"));
  EXPECT_EQ(Hata::Sar("x", Hata("y")).Mesaj(), "x: y");
}

TEST(WindowsArgumani, StandartKurallar) {
  struct {
    const char* a;
    const char* q;
  } tablo[] = {
      {"basit", "basit"},
      {"", "\"\""},
      {"iki kelime", "\"iki kelime\""},
      {"a\"b", "\"a\\\"b\""},
      {"C:\\Program Files\\", "\"C:\\Program Files\\\\\""},
      {"a\\\\\"b", "\"a\\\\\\\\\\\"b\""},
      {"C:\\yol\\dosya", "C:\\yol\\dosya"},
      {"\"C:\\a b\\x.exe\" hizmet -ayar \"C:\\c d\\ayarlar.json\"",
       "\"\\\"C:\\a b\\x.exe\\\" hizmet -ayar \\\"C:\\c d\\ayarlar.json\\\"\""},
      {"sekme\tiçinde", "\"sekme\tiçinde\""},
  };
  for (auto& t : tablo) EXPECT_EQ(WindowsArgumani(t.a), t.q) << t.a;
  EXPECT_EQ(WindowsKomutSatiri("sc.exe", {"create", "Kestrovane Client"}), "sc.exe create \"Kestrovane Client\"");
}

TEST(Metin, KucukHarfVeKirp) {
  EXPECT_EQ(KucukHarf("C:\\Araclar\\Oyun.EXE"), "c:\\araclar\\oyun.exe");
  EXPECT_EQ(KucukHarf("ÇĞİIÖŞÜ"), "çğiiöşü");  // simple mapping, no Turkish rule: İ→i and I→i
  EXPECT_EQ(KucukHarf("ΑΒΓ АБВ Ё"), "αβγ абв ё");
  EXPECT_EQ(KucukHarf("\xFF" "A"), "\xFF" "a");
  EXPECT_TRUE(HarfDuyarsizEsit("HTTPS://Panel.Örnek", "https://panel.örnek"));
  EXPECT_EQ(Kirp(" \t\n x y \r\n\xC2\xA0"), "x y");
  EXPECT_EQ(Kirp("   "), "");
  auto u = Utf16("a€𝄞");
  EXPECT_EQ(u.size(), 4u);
  EXPECT_EQ(Utf8(u), "a€𝄞");
  EXPECT_EQ(Utf8(std::u16string(u"ab\0cd", 5), true), "ab");
  EXPECT_EQ(Utf8(std::u16string(1, char16_t(0xD800))), "\xEF\xBF\xBD");
}

TEST(JsonOku, GevsekKurallar) {
  auto d = json::Ayristir(R"({"Ad":"x","ad2":null,"SAYI":5,"liste":["a"],"bos":null,"kesir":1.5,"metin":"5"})");
  ASSERT_TRUE(d);
  std::string ad = "v", ad2 = "varsayilan";
  ASSERT_TRUE(json::Oku(*d, "ad", ad));
  EXPECT_EQ(ad, "x");
  ASSERT_TRUE(json::Oku(*d, "ad2", ad2));
  EXPECT_EQ(ad2, "varsayilan");
  int sayi = 0;
  ASSERT_TRUE(json::Oku(*d, "sayi", sayi));
  EXPECT_EQ(sayi, 5);
  std::optional<std::vector<std::string>> liste = std::vector<std::string>{"eski"}, bos = std::vector<std::string>{"x"};
  ASSERT_TRUE(json::Oku(*d, "liste", liste));
  EXPECT_EQ(*liste, std::vector<std::string>{"a"});
  ASSERT_TRUE(json::Oku(*d, "bos", bos));
  EXPECT_FALSE(bos.has_value());
  EXPECT_FALSE(json::Oku(*d, "kesir", sayi));
  EXPECT_FALSE(json::Oku(*d, "metin", sayi));
  EXPECT_FALSE(json::Ayristir("\xEF\xBB\xBF{}"));
  EXPECT_FALSE(json::Ayristir("{} x"));
  EXPECT_FALSE(json::Ayristir(""));
}

TEST(Baglam, IptalSureVeCocuklar) {
  Baglam kok;
  auto c = kok.Turet();
  auto t = c.Turet();
  EXPECT_FALSE(t.Bitti());
  c.Iptal();
  EXPECT_TRUE(t.Bitti());
  EXPECT_TRUE(t.Sebep().IptalMi());
  EXPECT_FALSE(kok.Bitti());
  EXPECT_FALSE(t.Bekle(10s));  // returns at once

  auto s = kok.Sureli(20ms);
  s.BitinceyeKadarBekle();
  EXPECT_EQ(s.Sebep().Mesaj(), "bağlam süresi doldu");
  EXPECT_TRUE(kok.Bekle(1ms));

  auto u = kok.Turet();
  std::atomic<int> sayac = 0;
  {
    auto kayit = u.BitinceCagir([&] { ++sayac; });
    std::thread th([&] { u.Iptal(); });
    th.join();
  }
  EXPECT_EQ(sayac, 1);
  auto kayit2 = u.BitinceCagir([&] { ++sayac; });  // already ended: runs at once
  EXPECT_EQ(sayac, 2);
  auto v = kok.Turet();
  { auto kayit3 = v.BitinceCagir([&] { ++sayac; }); }
  v.Iptal();  // unregistered: does not run
  EXPECT_EQ(sayac, 2);
}

TEST(Kanal, DoluykenBeklerIptalBirakir) {
  Kanal<int> k(1);
  Baglam kok;
  ASSERT_TRUE(k.Gonder(kok, 1));
  auto b = kok.Turet();
  std::atomic<bool> bitti = false, sonuc = true;
  std::thread uretici([&] {
    sonuc = k.Gonder(b, 2);
    bitti = true;
  });
  std::this_thread::sleep_for(30ms);
  EXPECT_FALSE(bitti);  // blocked while full
  b.Iptal();
  uretici.join();
  EXPECT_FALSE(sonuc);  // dropped on cancellation
  EXPECT_EQ(k.Boyut(), 1u);

  std::thread uretici2([&] { sonuc = k.Gonder(kok, 3); });
  EXPECT_EQ(k.Al(kok), 1);
  uretici2.join();
  EXPECT_TRUE(sonuc);
  EXPECT_EQ(k.Al(kok), 3);
  auto a = kok.Sureli(10ms);
  EXPECT_FALSE(k.Al(a).has_value());
}

class DosyaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    klasor = YolMetni(std::filesystem::temp_directory_path() /
                      Yol("kv temel ş " + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                          ::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(Yol(klasor));
  }
  void TearDown() override { std::filesystem::remove_all(Yol(klasor)); }
  std::string klasor;
};

TEST_F(DosyaTest, AtomikYazVeOku) {
  auto alt = YolBirlestir(YolBirlestir(klasor, "a"), "b");
  ASSERT_TRUE(KlasorOlustur(alt, true));
  ASSERT_TRUE(KlasorOlustur(alt, true));  // existing is fine
  auto yol = YolBirlestir(alt, "ayarlar.json");
  auto yok = DosyaOku(yol);
  ASSERT_FALSE(yok);
  EXPECT_TRUE(YokHatasiMi(yok.error()));
  ASSERT_TRUE(AtomikYaz(yol, "birinci", true));
  ASSERT_TRUE(AtomikYaz(yol, "ikinci", true));
  EXPECT_EQ(DosyaOku(yol).value(), "ikinci");
  EXPECT_FALSE(VarMi(yol + ".yeni"));
  ASSERT_TRUE(DosyaSil(yol));
  ASSERT_TRUE(DosyaSil(yol));  // missing is success
  // A folder in the way makes the write fail and leaves nothing half-written.
  ASSERT_TRUE(KlasorOlustur(YolBirlestir(alt, "engel.yeni"), false));
  EXPECT_FALSE(AtomikYaz(YolBirlestir(alt, "engel"), "x", true));
}

TEST_F(DosyaTest, EkleKesBoyut) {
  ASSERT_TRUE(KlasorOlustur(klasor, true));
  auto yol = YolBirlestir(klasor, "ajan.log");
  {
    auto d = Dosya::Ac(yol, {Dosya::Kip::Ekle, false});
    ASSERT_TRUE(d);
    ASSERT_TRUE(d->Yaz("abc"));
    ASSERT_TRUE(d->Esitle());
  }
  auto d = Dosya::Ac(yol, {Dosya::Kip::Ekle, false});
  ASSERT_TRUE(d);
  ASSERT_TRUE(d->Yaz("def"));
  EXPECT_EQ(d->Boyut().value(), 6u);
  ASSERT_TRUE(d->Kes(0));
  ASSERT_TRUE(d->Yaz("g"));
  ASSERT_TRUE(d->Kapat());
  EXPECT_EQ(DosyaOku(yol).value(), "g");
  auto o = Dosya::Ac(yol, {Dosya::Kip::Oku});
  ASSERT_TRUE(o);
  char b[8];
  EXPECT_EQ(o->Oku(b, sizeof b).value(), 1u);
  EXPECT_EQ(o->Oku(b, sizeof b).value(), 0u);
}

TEST(Log, SatirBicimi) {
  std::vector<std::string> satirlar;
  LogDinleyici([&](const std::string& s) { satirlar.push_back(s); });
  Logf("izleme: %d toplayıcı başlatılıyor", 3);
  LogDinleyici(nullptr);
  ASSERT_EQ(satirlar.size(), 1u);
  const auto& s = satirlar[0];
  ASSERT_EQ(s.size(), 20u + std::string("izleme: 3 toplayıcı başlatılıyor\n").size());
  for (size_t i : {4u, 7u}) EXPECT_EQ(s[i], '/');
  EXPECT_EQ(s[10], ' ');
  EXPECT_EQ(s[13], ':');
  EXPECT_EQ(s.substr(20), "izleme: 3 toplayıcı başlatılıyor\n");
}
