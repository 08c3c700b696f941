#!/usr/bin/env bash
# Runs every fuzz target of a sanitizer build for CITYDRIVE_FUZZ_SECONDS each (default 20), over
# its seed corpus in tests/fuzz/corpus/<target>/. New inputs go to a scratch folder in the build,
# never into the committed corpus; a crash leaves its input in the build's fuzz/ folder.
#   usage: tools/fuzz.sh BUILD_DIR [TARGET...]
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build_dir="$(cd "${1:?usage: tools/fuzz.sh BUILD_DIR [TARGET...]}" && pwd)"
shift
seconds="${CITYDRIVE_FUZZ_SECONDS:-20}"
targets=("$@")
if [ "${#targets[@]}" -eq 0 ]; then
  targets=(SceneFileFuzz ConsoleScriptFuzz ServicesConfigFuzz InputBindingsFuzz PrefsFileFuzz)
fi
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"

for target in "${targets[@]}"; do
  binary="$build_dir/tests/fuzz/$target"
  [ -x "$binary" ] || { echo "fuzz: $binary is not built (a clang sanitizer build makes it)" >&2; exit 1; }
  work="$build_dir/fuzz/$target"
  rm -rf "$work/new"
  mkdir -p "$work/new"
  echo "fuzz: $target for ${seconds} s"
  (cd "$work" && "$binary" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$work/" "$work/new" "$root/tests/fuzz/corpus/$target" 2>"$work/log.txt") || {
    tail -n 60 "$work/log.txt" >&2
    echo "fuzz: $target failed; the input is in $work/" >&2
    exit 1
  }
  grep -E '^stat::(number_of_executed_units|new_units_added)' "$work/log.txt" | tr '\n' ' '
  echo
done
