#!/usr/bin/env bash
# Runs every benchmark of a build folder (default: build): the page-analysis benchmarks, then
# the whole-crawl benchmark against wget2. Extra arguments go to the crawl benchmark; with two or
# more --sizes its summary gives the memory growth per extra queued URL between them.
set -euo pipefail
build=${1:-build}
shift || true
for b in "$build"/bench/bench_*; do
  if [ -f "$b" ] && [ -x "$b" ]; then "$b"; fi
done
crawl="$build/bench/ferrovane_crawl_bench"
if [ -x "$crawl" ]; then
  echo
  echo "== Whole crawl: Ferrovane against wget2 =="
  QT_QPA_PLATFORM=offscreen "$crawl" "$@"
fi
