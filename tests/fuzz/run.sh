#!/usr/bin/env bash
# Fuzzes readers of outside input: tests/fuzz/run.sh SECONDS TARGET...   (the targets are listed in targets.cpp)
# An input that fails lands in cases/TARGET/, where the tests pick it up: mend the fault and commit both.
set -euo pipefail
cd "$(dirname "$0")/../.."
source tools/build/common.sh

build_preset fuzz
seconds=$1
for target in "${@:2}"; do
    mkdir -p "build/fuzz/corpus/$target" "tests/fuzz/cases/$target"
    # The most an input cost for each of its bytes goes to a file beside the corpus: the fuzzer's output hides ours.
    LUMETRAS_FUZZ_COSTS="build/fuzz/corpus/$target.costs" build/fuzz/bin/fuzzer "--target=$target" \
        "build/fuzz/corpus/$target" -max_total_time="$seconds" -timeout=10 -close_fd_mask=2 \
        -artifact_prefix="tests/fuzz/cases/$target/"
    cat "build/fuzz/corpus/$target.costs"
done
