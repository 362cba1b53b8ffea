#!/usr/bin/env bash
# Builds and runs every test twice: an optimised build, then one under AddressSanitizer and
# UndefinedBehaviorSanitizer; then builds only the concurrency tests (SSH session, console
# handle, provider core) under ThreadSanitizer and runs them; then fuzzes the value decoders
# and the console output readers briefly. Exits non-zero on the first failure. Each stage
# says how long it took, so that a slow one shows in CI's log.
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=$(nproc 2>/dev/null || echo 2)
stage_start=$SECONDS
stage_done() { echo "== $1 took $((SECONDS - stage_start)) s"; stage_start=$SECONDS; }

for preset in default asan; do
  echo "== $preset: configure and build"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  stage_done "$preset build"
  echo "== $preset: test"
  ctest --preset "$preset"
  stage_done "$preset tests"
done

echo "== tsan: configure and build the concurrency tests under ThreadSanitizer"
cmake --preset tsan >/dev/null
cmake --build --preset tsan -j "$jobs"
stage_done "tsan build"
echo "== tsan: test"
ctest --preset tsan
stage_done "tsan tests"

./scripts/fuzz.sh 20
stage_done "fuzzing (build and run)"
echo "== all stages passed in $SECONDS s"
