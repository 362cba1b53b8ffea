#!/usr/bin/env bash
# Builds the libFuzzer targets with clang-19 and runs each for a short while (default 30 s,
# or the first argument). A crash, leak or sanitizer report fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-30}
CXX=clang++-19 cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVANTREL_FUZZ=ON -DVANTREL_BUILD_TESTS=OFF -DVANTREL_BUILD_BENCH=OFF >/dev/null
cmake --build build/fuzz -j "$(nproc 2>/dev/null || echo 2)" --target value_decoders_fuzz

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
build/fuzz/fuzz/value_decoders_fuzz -max_total_time="$seconds" -print_final_stats=1 \
  -dict=fuzz/value_decoders.dict "$scratch" fuzz/corpus/value_decoders
