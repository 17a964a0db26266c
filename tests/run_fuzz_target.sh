#!/bin/sh
# run_fuzz_target.sh MODE TARGET CORPUS WORK [SECONDS]
# Runs one libFuzzer target for CTest.
#   replay  runs every input in CORPUS once (-runs=0);
#   fuzz    fuzzes for SECONDS starting from CORPUS. New inputs are written to
#           WORK/corpus, never into the checked-in CORPUS.
# A crash, leak, timeout or out-of-memory fails the test; libFuzzer keeps the
# input in WORK/artifacts and the message below says where.
set -eu
mode=$1
target=$2
corpus=$3
work=$4
seconds=${5:-20}

artifacts="$work/artifacts"
mkdir -p "$artifacts" "$work/corpus"

# Leaks are faults here (the other suites run with detect_leaks=0).
ASAN_OPTIONS="detect_leaks=1"
UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export ASAN_OPTIONS UBSAN_OPTIONS

# Any single input taking longer than this counts as a hang.
per_input_timeout=25

status=0
case "$mode" in
  replay)
    "$target" -runs=0 -timeout="$per_input_timeout" \
      -artifact_prefix="$artifacts/" "$corpus" || status=$?
    ;;
  fuzz)
    "$target" -max_total_time="$seconds" -timeout="$per_input_timeout" \
      -print_final_stats=1 -artifact_prefix="$artifacts/" \
      "$work/corpus" "$corpus" || status=$?
    ;;
  *)
    echo "run_fuzz_target.sh: unknown mode $mode" >&2
    exit 2
    ;;
esac

if [ "$status" -ne 0 ]; then
  echo "FUZZ FAILURE: $(basename "$target") ($mode) exited with status $status." >&2
  echo "The failing input is kept in $artifacts/:" >&2
  ls -l "$artifacts" >&2
  echo "Reproduce with: $target $artifacts/<file>" >&2
  exit 1
fi
