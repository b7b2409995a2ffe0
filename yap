#!/usr/bin/env bash
# Kestrovane Client: set-up, build and tests on a Debian 12 machine.
#
#   ./yap calistir   builds the agent and the local test panel, starts the panel
#                    on 127.0.0.1 with a fresh certificate and runs
#                    `client calistir` in the foreground against it (Ctrl+C ends both)
#   ./yap test       installs what is missing, builds the Linux (ASan+UBSan) and
#                    the Windows (mingw-w64) programs and runs every test,
#                    natively and under Wine
#   ./yap kur        only installs the Debian packages that are missing
set -euo pipefail
kok=$(cd "$(dirname "$0")" && pwd)
cd "$kok"
is=${KV_IS:-$(nproc)}

paketler=(cmake ninja-build g++ pkg-config libgtest-dev libgmock-dev googletest libbenchmark-dev
  libssl-dev libcurl4-openssl-dev libcpp-httplib-dev nlohmann-json3-dev openssl python3
  g++-mingw-w64-x86-64-posix mingw-w64-tools wine wine64)

kur() {
  local eksik=()
  for p in "${paketler[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || eksik+=("$p")
  done
  if [ ${#eksik[@]} -gt 0 ]; then
    echo "==> Eksik paketler kuruluyor: ${eksik[*]}"
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo=sudo
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${eksik[@]}"
  fi
}

derle() {  # preset [extra cmake args...]
  local preset=$1; shift
  echo "==> Derleniyor: $preset"
  cmake --preset "$preset" "$@" >/dev/null
  cmake --build --preset "$preset" -j "$is"
}

wine_hazirla() {
  local onek=$kok/derleme/windows/wineprefix
  if [ ! -f "$onek/system.reg" ]; then
    echo "==> Wine ortamı hazırlanıyor"
    WINEPREFIX=$onek WINEDEBUG=-all wineboot -i >/dev/null 2>&1 || true
    WINEPREFIX=$onek WINEDEBUG=-all wineserver -w
  fi
  export WINEPREFIX=$onek WINEDEBUG=-all
}

test_komutu() {
  kur
  derle linux
  echo "==> Linux testleri"
  ctest --preset linux -j "$is"
  local panel=$kok/derleme/linux/test/panel/test-panel
  derle windows -DKV_TEST_PANEL_PROGRAMI="$panel"
  wine_hazirla
  wineserver -p || true
  trap 'wineserver -k 2>/dev/null || true' EXIT
  echo "==> Windows testleri (Wine)"
  # Wine tests share one wine server; a few at a time keeps them fast.
  ctest --preset windows -j "$(( is < 4 ? is : 4 ))"
}

calistir_komutu() {
  kur
  derle linux-release
  local bin=$kok/derleme/linux-release
  local is_klasoru=${KV_CALISMA:-$kok/calisma}
  mkdir -p "$is_klasoru"
  local bilgi=$is_klasoru/panel.json
  rm -f "$bilgi"
  "$bin/test/panel/test-panel" --bilgi "$bilgi" --yazdir &
  panel_pid=$!
  trap 'kill $panel_pid 2>/dev/null || true; wait $panel_pid 2>/dev/null || true' EXIT
  for _ in $(seq 1 100); do [ -s "$bilgi" ] && break; sleep 0.1; done
  [ -s "$bilgi" ] || { echo "test paneli başlamadı" >&2; exit 1; }
  local adres pin
  adres=$(python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["adres"])' "$bilgi")
  pin=$(python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["pin"])' "$bilgi")
  local ayar=$is_klasoru/ayarlar.json
  rm -f "$ayar"
  "$bin/cmd/client/client" ayar-olustur -ayar "$ayar"
  python3 - "$ayar" "$adres" "$pin" "$is_klasoru/veri" <<'PY'
import json, sys
yol, adres, pin, veri = sys.argv[1:5]
a = json.load(open(yol))
a["bulut_adres"] = adres
a["bulut_sertifika_parmak_izi"] = pin
a["veri_klasoru"] = veri
open(yol, "w").write(json.dumps(a, ensure_ascii=False, indent=2))
PY
  echo "==> Ajan çalışıyor (panel: $adres). Durdurmak için Ctrl+C."
  "$bin/cmd/client/client" calistir -ayar "$ayar" || true
}

case "${1:-}" in
  test) test_komutu ;;
  calistir) calistir_komutu ;;
  kur) kur ;;
  *) echo "kullanım: ./yap calistir | test | kur" >&2; exit 2 ;;
esac
