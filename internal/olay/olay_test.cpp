// The event's JSON bytes are digested by the journal, so these cases pin them
// exactly; reading must take back what is written and what the panel's other
// agents write.
#include "olay/olay.hpp"

#include <gtest/gtest.h>

namespace {

temel::Zaman zamanAt(int64_t saniye, int32_t nano = 0) {
  temel::Zaman z;
  z.saniye = saniye;
  z.nano = nano;
  return z;
}

// 2025-03-01T08:15:30Z
constexpr int64_t kT = 1740816930;

struct YazimDurumu {
  const char* ad;
  olay::Olay olay;
  const char* json;
  // What reading and writing again gives, when not the same bytes: an
  // invalid byte was written as \ufffd and reads back as U+FFFD itself.
  const char* yeniden = nullptr;
};

TEST(OlayJson, YazimBaytBayt) {
  olay::Olay kapatma{.Zaman = zamanAt(kT), .Tur = std::string(olay::OturumKapatma), .Sunucu = "PC1",
                     .Kullanici = "ALAN\\ayse"};
  olay::Olay bosKullanici{.Zaman = zamanAt(kT, 120'000'000), .Tur = std::string(olay::Uygulama), .Sunucu = "PC1",
                          .Yol = "C:\\Windows\\notepad.exe", .Program = "notepad.exe", .Ham = {{"pid", "42"}}};
  olay::Olay usb{.Zaman = zamanAt(kT, 500'000'000), .Tur = std::string(olay::UsbTakildi), .Sunucu = "PC1",
                 .Kullanici = "ayse", .Yol = "E:\\",
                 .Ham = {{"seri", "1a2b"}, {"etiket", "YEDEK"}, {"cihaz_kimlik", "1a2b"}}};
  olay::Olay baslik{.Zaman = zamanAt(kT, 1), .Tur = std::string(olay::YasakKelime), .Sunucu = "",
                    .Ham = {{"kelime", "kumar"}, {"baslik", "A & B <x> \"q\" \\ \t\n\x01 \xe2\x80\xa8 ç \xff"}}};
  // Every field set, shared-record ones included, to pin the member order.
  olay::Olay hepsi{.Zaman = zamanAt(0), .Tur = "t", .Sunucu = "s", .Kullanici = "k", .OturumID = "oi",
                   .Bilgisayar = "b", .IP = "1.2.3.4", .OturumTuru = "ot", .Yol = "y", .EskiYol = "ey",
                   .Program = "p", .Veritabani = "v", .Komut = "ko", .Kaynak = "ka", .Ham = {{"a", "1"}}};
  const YazimDurumu durumlar[] = {
      {"ham yok, tam saniye", kapatma,
       R"({"zaman":"2025-03-01T08:15:30Z","tur":"istemci_oturum_kapatma","sunucu":"PC1","kullanici":"ALAN\\ayse"})"},
      {"kullanici yok, 120 ms", bosKullanici,
       R"({"zaman":"2025-03-01T08:15:30.12Z","tur":"istemci_uygulama","sunucu":"PC1","yol":"C:\\Windows\\notepad.exe","program":"notepad.exe","ham":{"pid":"42"}})"},
      {"ham bayt sirasinda", usb,
       R"({"zaman":"2025-03-01T08:15:30.5Z","tur":"istemci_usb_takildi","sunucu":"PC1","kullanici":"ayse","yol":"E:\\","ham":{"cihaz_kimlik":"1a2b","etiket":"YEDEK","seri":"1a2b"}})"},
      {"kacislar, bos sunucu yazilir", baslik,
       "{\"zaman\":\"2025-03-01T08:15:30.000000001Z\",\"tur\":\"istemci_yasak_kelime\",\"sunucu\":\"\",\"ham\":{"
       "\"baslik\":\"A \\u0026 B \\u003cx\\u003e \\\"q\\\" \\\\ \\t\\n\\u0001 \\u2028 ç \\ufffd\",\"kelime\":\"kumar\"}}",
       "{\"zaman\":\"2025-03-01T08:15:30.000000001Z\",\"tur\":\"istemci_yasak_kelime\",\"sunucu\":\"\",\"ham\":{"
       "\"baslik\":\"A \\u0026 B \\u003cx\\u003e \\\"q\\\" \\\\ \\t\\n\\u0001 \\u2028 ç \xef\xbf\xbd\",\"kelime\":\"kumar\"}}"},
      {"butun alanlar", hepsi,
       R"({"zaman":"1970-01-01T00:00:00Z","tur":"t","sunucu":"s","kullanici":"k","oturum_id":"oi","bilgisayar":"b","ip":"1.2.3.4","oturum_turu":"ot","yol":"y","eski_yol":"ey","program":"p","veritabani":"v","komut":"ko","kaynak":"ka","ham":{"a":"1"}})"},
  };
  for (const auto& d : durumlar) {
    SCOPED_TRACE(d.ad);
    EXPECT_EQ(olay::Json(d.olay), d.json);
    // Reading takes the written form back to the same event.
    auto v = temel::json::Ayristir(d.json);
    ASSERT_TRUE(v.has_value());
    olay::Olay geri;
    ASSERT_TRUE(olay::JsonOku(*v, geri).has_value());
    EXPECT_EQ(olay::Json(geri), d.yeniden ? d.yeniden : d.json);
  }
}

TEST(OlayJson, BaskaAjanlarinAlanlariniOkur) {
  const char* metin =
      R"({"zaman":"2025-03-01T10:15:30.25+02:00","tur":"sql_giris","sunucu":"DB1","kullanici":"sa",)"
      R"("oturum_id":"77","bilgisayar":"PC9","ip":"10.0.0.9","oturum_turu":"uzak","eski_yol":"x",)"
      R"("veritabani":"muhasebe","komut":"SELECT 1","kaynak":"mssql","ham":null,"bilinmeyen":5})";
  auto v = temel::json::Ayristir(metin);
  ASSERT_TRUE(v.has_value());
  olay::Olay o;
  ASSERT_TRUE(olay::JsonOku(*v, o).has_value());
  EXPECT_EQ(o.Zaman, zamanAt(kT, 250'000'000));  // offset converted to UTC
  EXPECT_EQ(o.OturumID, "77");
  EXPECT_EQ(o.Bilgisayar, "PC9");
  EXPECT_EQ(o.IP, "10.0.0.9");
  EXPECT_EQ(o.OturumTuru, "uzak");
  EXPECT_EQ(o.EskiYol, "x");
  EXPECT_EQ(o.Veritabani, "muhasebe");
  EXPECT_EQ(o.Komut, "SELECT 1");
  EXPECT_EQ(o.Kaynak, "mssql");
  EXPECT_TRUE(o.Ham.empty());
}

TEST(OlayJson, YanlisTurlerReddedilir) {
  const char* kotuler[] = {
      R"([1,2])",
      R"({"zaman":"dun","tur":"x","sunucu":"s"})",
      R"({"zaman":"2025-03-01T08:15:30Z","tur":5,"sunucu":"s"})",
      R"({"zaman":"2025-03-01T08:15:30Z","tur":"x","sunucu":"s","ham":{"a":1}})",
      R"({"zaman":"2025-03-01T08:15:30Z","tur":"x","sunucu":"s","ham":[]})",
  };
  for (const char* k : kotuler) {
    SCOPED_TRACE(k);
    auto v = temel::json::Ayristir(k);
    ASSERT_TRUE(v.has_value());
    olay::Olay o;
    auto r = olay::JsonOku(*v, o);
    EXPECT_FALSE(r.has_value());
    if (!r) {
      EXPECT_FALSE(r.error().Mesaj().empty());
    }
  }
}

TEST(OlayYeni, SimdiVeBosHam) {
  auto once = temel::Zaman::Simdi();
  auto o = olay::Yeni("PC1", olay::Engel, "ayse");
  auto sonra = temel::Zaman::Simdi();
  EXPECT_LE(once, o.Zaman);
  EXPECT_LE(o.Zaman, sonra);
  EXPECT_EQ(o.Tur, "istemci_engel");
  EXPECT_EQ(o.Sunucu, "PC1");
  EXPECT_EQ(o.Kullanici, "ayse");
  EXPECT_TRUE(o.Ham.empty());
}

}  // namespace
