#!/usr/bin/env bash
# build.sh DIR JOBS [CMAKE_ARGS...]: configures and builds one build tree, quietly. Ninja and
# ccache are used when installed (scripts/deps.sh installs both); a tree configured earlier
# with another generator is configured afresh for Ninja.
set -euo pipefail
dir="$1"
jobs="$2"
shift 2
args=(-DCMAKE_BUILD_TYPE=RelWithDebInfo "$@")
if command -v ninja >/dev/null; then
  if [ -f "$dir/CMakeCache.txt" ] && ! grep -q '^CMAKE_GENERATOR:INTERNAL=Ninja$' "$dir/CMakeCache.txt"; then
    rm -rf "$dir/CMakeCache.txt" "$dir/CMakeFiles"
  fi
  [ -f "$dir/CMakeCache.txt" ] || args+=(-G Ninja)
fi
cmake -S . -B "$dir" "${args[@]}" >/dev/null
if [ -f "$dir/build.ninja" ]; then
  cmake --build "$dir" -j "$jobs" -- --quiet
else
  cmake --build "$dir" -j "$jobs" -- --no-print-directory
fi
