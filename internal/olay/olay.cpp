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

temel::Durum JsonOku(const temel::json::Deger& v, Olay& o) {
  if (!v.is_object()) return temel::HataVer("olay bir JSON nesnesi olmalı");
  namespace j = temel::json;
  Olay s;
  temel::Durum r;
  // Each read leaves its field unchanged when the member is absent or null.
  if (!(r = j::Oku(v, "zaman", s.Zaman))) return r;
  if (!(r = j::Oku(v, "tur", s.Tur))) return r;
  if (!(r = j::Oku(v, "sunucu", s.Sunucu))) return r;
  if (!(r = j::Oku(v, "kullanici", s.Kullanici))) return r;
  if (!(r = j::Oku(v, "oturum_id", s.OturumID))) return r;
  if (!(r = j::Oku(v, "bilgisayar", s.Bilgisayar))) return r;
  if (!(r = j::Oku(v, "ip", s.IP))) return r;
  if (!(r = j::Oku(v, "oturum_turu", s.OturumTuru))) return r;
  if (!(r = j::Oku(v, "yol", s.Yol))) return r;
  if (!(r = j::Oku(v, "eski_yol", s.EskiYol))) return r;
  if (!(r = j::Oku(v, "program", s.Program))) return r;
  if (!(r = j::Oku(v, "veritabani", s.Veritabani))) return r;
  if (!(r = j::Oku(v, "komut", s.Komut))) return r;
  if (!(r = j::Oku(v, "kaynak", s.Kaynak))) return r;
  if (!(r = j::Oku(v, "ham", s.Ham))) return r;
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
