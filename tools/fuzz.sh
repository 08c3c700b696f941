#!/usr/bin/env bash
# Runs every fuzz target of a sanitizer build for CITYDRIVE_FUZZ_SECONDS each (default 20), over
# its seed corpus in tests/fuzz/corpus/<target>/, CITYDRIVE_FUZZ_JOBS targets at a time (default:
# the number of processors). New inputs go to a scratch folder in the build, never into the
# committed corpus; a crash leaves its input in the build's fuzz/<target>/ folder.
#   usage: tools/fuzz.sh BUILD_DIR [TARGET...]
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build_dir="$(cd "${1:?usage: tools/fuzz.sh BUILD_DIR [TARGET...]}" && pwd)"
shift
seconds="${CITYDRIVE_FUZZ_SECONDS:-20}"
parallel="${CITYDRIVE_FUZZ_JOBS:-$(nproc)}"
targets=("$@")
if [ "${#targets[@]}" -eq 0 ]; then
  targets=(SceneFileFuzz ConsoleScriptFuzz ServicesConfigFuzz InputBindingsFuzz PrefsFileFuzz ColorRecordFuzz)
fi
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"

run_one() {
  local target="$1"
  local binary="$build_dir/tests/fuzz/$target"
  local work="$build_dir/fuzz/$target"
  if [ ! -x "$binary" ]; then
    echo "fuzz: $binary is not built (a clang sanitizer build makes it)" >&2
    return 1
  fi
  rm -rf "$work/new"
  mkdir -p "$work/new"
  if ! (cd "$work" && "$binary" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix="$work/" "$work/new" "$root/tests/fuzz/corpus/$target" \
        2>"$work/log.txt"); then
    tail -n 60 "$work/log.txt" >&2
    echo "fuzz: $target failed; the input is in $work/" >&2
    return 1
  fi
  echo "fuzz: $target, ${seconds} s: $(grep -E '^stat::(number_of_executed_units|new_units_added)' \
    "$work/log.txt" | sed 's/^stat:://; s/  */ /g' | tr '\n' ' ')"
}

echo "fuzz: ${#targets[@]} targets, ${seconds} s each, ${parallel} at a time"
failed=0
running=()
for target in "${targets[@]}"; do
  run_one "$target" &
  running+=($!)
  if [ "${#running[@]}" -ge "$parallel" ]; then
    wait "${running[0]}" || failed=1
    running=("${running[@]:1}")
  fi
done
for pid in "${running[@]}"; do
  wait "$pid" || failed=1
done
exit "$failed"
