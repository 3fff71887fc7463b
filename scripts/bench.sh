#!/usr/bin/env bash
# Builds and runs every benchmark (build/bench/*_bench) beside a throwaway
# PostgreSQL server, on one generated dictionary, and writes bench/RESULTS.md.
# Arguments go to the dictionary generator (e.g. --entries 34328 --readings 2166
# --phrase-rules 10011); without them it uses its defaults.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${TESSALY_BUILD_DIR:-$root/build}"
export TESSALY_BUILD_DIR="$build"

if [ -z "${TESSALY_TEST_PG_PORT:-}" ]; then
  exec "$root/scripts/with-postgres.sh" "$0" "$@"
fi

"$root/scripts/build.sh" >/dev/null
work="$(mktemp -d /tmp/tessaly-bench.XXXXXX)"
trap 'rm -rf "$work"' EXIT

"$root/bench/make-bench-dictionary" --sqlite "$work/bench.mdb" --postgres tessaly_bench "$@"
export TESSALY_BENCH_SQLITE="$work/bench.mdb"
export TESSALY_BENCH_PG_DATABASE=tessaly_bench

for program in "$build"/bench/*_bench; do
  [ -x "$program" ] || continue
  name="$(basename "$program")"
  echo "bench: $name" >&2
  "$program" --benchmark_format=json --benchmark_out="$work/$name.json" --benchmark_out_format=json \
    --benchmark_repetitions="${TESSALY_BENCH_REPETITIONS:-5}" --benchmark_report_aggregates_only=true >/dev/null \
    || echo "bench: $name failed" >&2
done

python3 "$root/bench/results_table.py" "$work"/*.json >"$root/bench/RESULTS.md"
cat "$root/bench/RESULTS.md"
