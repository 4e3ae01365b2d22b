#!/usr/bin/env bash
# Opens the game window, or explains how to play headless when there is no display.
set -u
bin="$1"; shift
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found; run a scenario headless instead: $bin --headless --script tests/scenarios/home_start.scn"
  exit 0
fi
exec "$bin" "$@"
