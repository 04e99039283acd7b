#!/usr/bin/env bash
# Builds the release programs and the benchmarks, and measures them on a private screen with software OpenGL.
#   bench/run.sh            everything
#   bench/run.sh table      only the table's frames, logic, restarts and memory
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/build/common.sh

install_missing_packages
build_preset release
cmake --build --preset release --target engine_bench table_bench still_views_bench lesson_play_bench lessons_bench \
    runtime_bench
screen=(xvfb-run --auto-servernum --server-args='-screen 0 1920x1080x24 -noreset')
export QT_QPA_PLATFORM=xcb LIBGL_ALWAYS_SOFTWARE=1
if [[ ${1-} != table ]]; then
    "${screen[@]}" build/release/bin/engine_bench --benchmark_min_time=2
    python3 -B bench/program_bench.py build/release/bin
    "${screen[@]}" build/release/bin/still_views_bench
    "${screen[@]}" build/release/bin/lesson_play_bench
    build/release/bin/lessons_bench
    "${screen[@]}" build/release/bin/runtime_bench
    python3 -B bench/platform_bench.py build/release/bin
fi
"${screen[@]}" build/release/bin/table_bench
