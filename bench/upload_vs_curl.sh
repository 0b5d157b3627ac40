#!/usr/bin/env bash
# Uploads a generated order of SIZE_MB megabytes (default 300, in FILES files, default 60, the
# metadata file last) to the demo lab's FTP server over loopback, once with the program's
# client (upload_bench: ConnectFtp + UploadOrder, SIZE checks included) and once with
# `curl -T` (one connection for all files), RUNS times each (default 3), alternating, and
# prints every time and the ratio of the medians. Both are timed the same way: as a whole
# process, its start included. Target over loopback: at most 1.2.
# A real line: LINE_RATE (bytes a second) and LINE_DELAY_MS (milliseconds before each reply)
# make the demo lab's server behave like one; then the line's floor is printed beside both,
# bytes / rate + files x 4 replies (PASV, STOR's 150 and 226, SIZE) x the delay, and the
# program's target is at most 1.1 x the floor.
# BUILD_DIR overrides the build folder (default build/).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
size_mb=${SIZE_MB:-300}
files=${FILES:-60}
runs=${RUNS:-3}
command -v curl >/dev/null || { echo "upload_vs_curl: curl is missing (scripts/install-deps)" >&2; exit 1; }
cmake --build "$build" --target upload_bench >/dev/null

# shellcheck source=bench/demolab.sh
. "$root/bench/demolab.sh"
mkdir -p "$work/order"

# The order: photos of equal size from /dev/urandom (nothing compresses), then the metadata.
per_file=$((size_mb * 1024 * 1024 / files))
order=()
for i in $(seq -f '%05g' 1 "$files"); do
  head -c "$per_file" /dev/urandom >"$work/order/BENCH_$i.jpg"
  order+=("$work/order/BENCH_$i.jpg")
done
printf 'oid=BENCH\r\n' >"$work/order/BENCH_metadata.txt"
order+=("$work/order/BENCH_metadata.txt")

line=()
[ -n "${LINE_RATE:-}" ] && line+=(--line-rate "$LINE_RATE")
[ -n "${LINE_DELAY_MS:-}" ] && line+=(--line-delay "$LINE_DELAY_MS")
start_demo_lab "$work/server" "$work/lab.log" "${line[@]}"

clear_server() { rm -f "$work/server/ftp/orders/"*; sync; }
# Both uploads must leave the whole order on the server.
check_server() {
  local bytes
  bytes=$(cat "$work/server/ftp/orders/"* | wc -c)
  [ "$bytes" -eq "$order_bytes" ] || { echo "upload_vs_curl: $1 left $bytes of $order_bytes bytes" >&2; exit 1; }
}
order_bytes=$(cat "${order[@]}" | wc -c)
elapsed() { awk -v a="$(date +%s.%N)" -v b="$1" 'BEGIN { printf "%.3f", a - b }'; }
curl_list=$(IFS=,; echo "${order[*]}")
program_times=()
curl_times=()
for run in $(seq "$runs"); do
  clear_server
  start=$(date +%s.%N)
  "$build/bench/upload_bench" "127.0.0.1:$ftp_port" lab bench /orders "${order[@]}" >/dev/null
  program_times+=("$(elapsed "$start")")
  check_server upload_bench
  clear_server
  start=$(date +%s.%N)
  curl -s -S --ftp-pasv -T "{$curl_list}" "ftp://lab:bench@127.0.0.1:$ftp_port/orders/"
  curl_times+=("$(elapsed "$start")")
  check_server curl
  echo "run $run: program ${program_times[-1]} s, curl ${curl_times[-1]} s"
done

median() { printf '%s\n' "$@" | sort -g | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }
program=$(median "${program_times[@]}")
curl_time=$(median "${curl_times[@]}")
printf 'order of %d MB in %d files: program %.3f s, curl %.3f s (medians of %d runs), ratio %.2f (target 1.20)\n' \
  "$size_mb" "$((files + 1))" "$program" "$curl_time" "$runs" "$(awk -v a="$program" -v b="$curl_time" 'BEGIN { print a / b }')"
if [ -n "${LINE_RATE:-}" ]; then
  floor=$(awk -v b="$order_bytes" -v r="$LINE_RATE" -v f="$((files + 1))" -v d="${LINE_DELAY_MS:-0}" \
    'BEGIN { printf "%.3f", b / r + f * 4 * d / 1000 }')
  printf 'line %s bytes/s, %s ms a reply: floor %.3f s; program %.2f x the floor (target 1.10), curl %.2f x\n' \
    "$LINE_RATE" "${LINE_DELAY_MS:-0}" "$floor" "$(awk -v a="$program" -v b="$floor" 'BEGIN { print a / b }')" \
    "$(awk -v a="$curl_time" -v b="$floor" 'BEGIN { print a / b }')"
fi
