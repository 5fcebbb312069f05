#!/usr/bin/env bash
# Installs what is missing, builds and runs every test: once under
# AddressSanitizer and UndefinedBehaviorSanitizer (with the fuzz targets, each
# for a short bounded time), then the plain build, whose CTest summary comes last.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

ensure_packages "${PACKAGES[@]}" "${TEST_PACKAGES[@]}"
export QT_QPA_PLATFORM=offscreen
JOBS="$(nproc)"
status=0

build build-asan -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DGUARDTOUR_SANITIZE=ON -DGUARDTOUR_FUZZ=ON
(cd "$ROOT/build-asan" && ASAN_OPTIONS=detect_leaks=0 ctest -j "$JOBS" --output-on-failure --no-tests=error) || status=1

FUZZ_SECONDS="${FUZZ_SECONDS:-20}"
for fuzzer in "$ROOT"/build-asan/fuzz/fuzz_*; do
  [ -f "$fuzzer" ] && [ -x "$fuzzer" ] || continue
  corpus="$(mktemp -d)"
  name="$(basename "$fuzzer")"
  # Seeds, where a target has them, start it from inputs of a real reader's size.
  seeds="$ROOT/fuzz/seeds/${name#fuzz_}"
  [ -d "$seeds" ] && cp "$seeds"/* "$corpus"/
  echo "== $name for ${FUZZ_SECONDS}s"
  ASAN_OPTIONS=detect_leaks=0 "$fuzzer" -max_total_time="$FUZZ_SECONDS" -max_len=4096 -print_final_stats=0 \
    "$corpus" >"$corpus.log" 2>&1 || { status=1; tail -n 40 "$corpus.log"; }
  rm -rf "$corpus" "$corpus.log"
done

# start.sh configures the same folder without the tests; turn them on again.
build build -DCMAKE_BUILD_TYPE=Release -DGUARDTOUR_TESTS=ON
(cd "$ROOT/build" && ctest -j "$JOBS" --output-on-failure --no-tests=error) || status=1
exit "$status"
