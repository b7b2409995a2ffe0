// The event's JSON form, byte for byte: members in declared order, the empty
// optional members and an empty map left out, the map's keys in byte order,
// the agent's escapes and trimmed UTC times. Reading accepts every member of
// the record shared with the panel, so lines from other agents read as well.
#include "olay/olay.hpp"

namespace olay {

void JsonYaz(temel::JsonYazici& y, const Olay& o) {
  y.NesneBasla();
  y.Alan("zaman", o.Zaman);
  y.Alan("tur", o.Tur);
  y.Alan("sunucu", o.Sunucu);
  y.BosDegilse("kullanici", o.Kullanici);
  y.BosDegilse("oturum_id", o.OturumID);
  y.BosDegilse("bilgisayar", o.Bilgisayar);
  y.BosDegilse("ip", o.IP);
  y.BosDegilse("oturum_turu", o.OturumTuru);
  y.BosDegilse("yol", o.Yol);
  y.BosDegilse("eski_yol", o.EskiYol);
  y.BosDegilse("program", o.Program);
  y.BosDegilse("veritabani", o.Veritabani);
  y.BosDegilse("komut", o.Komut);
  y.BosDegilse("kaynak", o.Kaynak);
  if (!o.Ham.empty()) y.Anahtar("ham").MetinHaritasi(o.Ham);
  y.NesneBitir();
}

std::string Json(const Olay& o) {
  temel::JsonYazici y;
  JsonYaz(y, o);
  return y.Al();
}

namespace {

// True when every member name is lower-case ASCII. Then a name that is not
// present exactly cannot match another without regard to case either (the
// names read here are lower-case ASCII, and only a non-ASCII letter such as
// U+212A could fold onto one), so the costly case-folding search is skipped.
bool sadeAnahtarlar(const temel::json::Deger& v) {
  for (auto it = v.begin(); it != v.end(); ++it)
    for (unsigned char c : it.key())
      if (c >= 0x80 || (c >= 'A' && c <= 'Z')) return false;
  return true;
}

}  // namespace

temel::Durum JsonOku(const temel::json::Deger& v, Olay& o) {
  if (!v.is_object()) return temel::HataVer("olay bir JSON nesnesi olmalı");
  const bool sade = sadeAnahtarlar(v);
  auto oku = [&](std::string_view ad, auto& hedef) -> temel::Durum {
    if (sade && v.find(ad) == v.end()) return {};
    return temel::json::Oku(v, ad, hedef);
  };
  Olay s;
  temel::Durum r;
  // Each read leaves its field unchanged when the member is absent or null.
  if (!(r = oku("zaman", s.Zaman))) return r;
  if (!(r = oku("tur", s.Tur))) return r;
  if (!(r = oku("sunucu", s.Sunucu))) return r;
  if (!(r = oku("kullanici", s.Kullanici))) return r;
  if (!(r = oku("oturum_id", s.OturumID))) return r;
  if (!(r = oku("bilgisayar", s.Bilgisayar))) return r;
  if (!(r = oku("ip", s.IP))) return r;
  if (!(r = oku("oturum_turu", s.OturumTuru))) return r;
  if (!(r = oku("yol", s.Yol))) return r;
  if (!(r = oku("eski_yol", s.EskiYol))) return r;
  if (!(r = oku("program", s.Program))) return r;
  if (!(r = oku("veritabani", s.Veritabani))) return r;
  if (!(r = oku("komut", s.Komut))) return r;
  if (!(r = oku("kaynak", s.Kaynak))) return r;
  if (!(r = oku("ham", s.Ham))) return r;
  o = std::move(s);
  return {};
}

Olay Yeni(std::string_view sunucu, std::string_view tur, std::string_view kullanici) {
  Olay o;
  o.Zaman = temel::Zaman::Simdi();
  o.Tur = std::string(tur);
  o.Sunucu = std::string(sunucu);
  o.Kullanici = std::string(kullanici);
  return o;
}

}  // namespace olay
