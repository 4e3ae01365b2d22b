#!/usr/bin/env bash
# Runs every benchmark program and prints a compact table.
set -eu
dir="$1"
for b in "$dir"/*_bench; do
  echo "== $(basename "$b")"
  "$b" --benchmark_format=console --benchmark_counters_tabular=true 2>/dev/null | grep -E '^(BM_|-|Benchmark)' || true
done
