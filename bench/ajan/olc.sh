#!/usr/bin/env bash
# Measures the running agent (Linux release build) against the local test
# panel: resident memory and CPU time over a period, idle and while short
# programs start at a given rate, and the time from start to "bulut panele
# bağlı" with a stored identity.
#   bench/ajan/olc.sh [saniye=60] [program/saniye=100] [program ömrü, saniye=0.01]
# Programs that live shorter than the 2-second poll are mostly not seen; a
# lifetime of 3 makes every one of them an event (one synced append each).
set -euo pipefail
kok=$(cd "$(dirname "$0")/../.." && pwd)
sure=${1:-60}
hiz=${2:-100}
omur=${3:-0.01}
bin=$kok/derleme/linux-release
[ -x "$bin/cmd/client/client" ] || { cmake --preset linux-release >/dev/null && cmake --build --preset linux-release; }
is=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null || true; wait 2>/dev/null || true; rm -rf "$is"' EXIT
"$bin/test/panel/test-panel" --bilgi "$is/panel.json" >/dev/null 2>&1 &
for _ in $(seq 100); do [ -s "$is/panel.json" ] && break; sleep 0.1; done
python3 - "$is" <<'PY'
import json, sys
d = sys.argv[1]
p = json.load(open(d + "/panel.json"))
json.dump({"veri_klasoru": d + "/veri", "bulut_adres": p["adres"], "bulut_sertifika_parmak_izi": p["pin"]},
          open(d + "/ayarlar.json", "w"))
PY
baslat() {
  "$bin/cmd/client/client" calistir -ayar "$is/ayarlar.json" 2>/dev/null &
  ajan=$!
}
bagliMi() { grep -q "bulut panele bağlı" "$is/veri/ajan.log" 2>/dev/null; }

# Enroll once, then stop: the identity is stored.
baslat
for _ in $(seq 400); do bagliMi && break; sleep 0.05; done
kill -INT $ajan; wait $ajan || true
rm -f "$is/veri/ajan.log"

# Start to connected with the stored identity.
t0=$(date +%s%N)
baslat
until bagliMi; do sleep 0.002; done
t1=$(date +%s%N)
echo "başlangıçtan bağlantıya (kayıtlı kimlik): $(( (t1 - t0) / 1000000 )) ms"

cpu() { awk '{print $14 + $15}' /proc/$ajan/stat; }  # user + system, clock ticks
rss() { awk '/VmRSS/ {print $2}' /proc/$ajan/status; }
tik=$(getconf CLK_TCK)
sleep 3  # let the collectors take their baseline

olcum() {  # label
  local c0 c1 tepe=0 r
  c0=$(cpu)
  for _ in $(seq "$sure"); do
    sleep 1
    r=$(rss); [ "$r" -gt "$tepe" ] && tepe=$r
  done
  c1=$(cpu)
  echo "$1: CPU $(( (c1 - c0) * 1000 / tik )) ms / ${sure} s, RSS $(rss) KiB (tepe $tepe KiB)"
}

olcum "boşta"
no0=$(ls "$is/veri/kayitlar" >/dev/null 2>&1 && cat "$is"/veri/kayitlar/*.jsonl | wc -l)
python3 - "$sure" "$hiz" "$omur" <<'PY' &
import subprocess, sys, time
sure, hiz, omur = float(sys.argv[1]), int(sys.argv[2]), sys.argv[3]
son = time.time() + sure
canli = []
while time.time() < son:
    t = time.time()
    canli += [subprocess.Popen(["/bin/sleep", omur]) for _ in range(hiz)]
    canli = [p for p in canli if p.poll() is None]
    time.sleep(max(0.0, 1.0 - (time.time() - t)))
for p in canli: p.wait()
PY
olcum "saniyede $hiz kısa program (ömür $omur s)"
wait $! 2>/dev/null || true
no1=$(cat "$is"/veri/kayitlar/*.jsonl | wc -l)
echo "bu sürede yazılan kayıt: $(( no1 - no0 ))"
kill -INT $ajan; wait $ajan || true
