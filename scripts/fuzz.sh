#!/usr/bin/env bash
# Builds the libFuzzer targets with clang-19 and runs each in turn for a short while (default
# 30 s per target, or the first argument), starting from its seed corpus and dictionary. A
# crash, leak or sanitizer report fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-30}
targets=(value_decoders console_readers)

CXX=clang++-19 cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVANTREL_FUZZ=ON -DVANTREL_BUILD_TESTS=OFF -DVANTREL_BUILD_BENCH=OFF >/dev/null
cmake --build build/fuzz -j "$(nproc 2>/dev/null || echo 2)" \
  --target "${targets[@]/%/_fuzz}"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
for target in "${targets[@]}"; do
  echo "== fuzz: $target for ${seconds} s"
  # New inputs go to a scratch directory, so that the committed seeds stay as they are.
  mkdir "$scratch/$target"
  "build/fuzz/fuzz/${target}_fuzz" -max_total_time="$seconds" -print_final_stats=1 \
    -dict="fuzz/$target.dict" "$scratch/$target" "fuzz/corpus/$target"
done
