#!/usr/bin/env bash
# Builds the release programs and every benchmark program here, and measures them on a private screen with software
# OpenGL.
#   bench/run.sh            everything
#   bench/run.sh table      only the table's frames, logic, restarts and memory
# The service's load runs (bench/service_load.py) and the library's load time (bench/library_load.py) take their own
# arguments and are run by hand; docs/performance.md gives their commands.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/build/common.sh

install_missing_packages
build_preset release
programs=()
for source in bench/*_bench.cpp; do
    programs+=("$(basename "$source" .cpp)")
done
cmake --build --preset release --target "${programs[@]}"
screen=(xvfb-run --auto-servernum --server-args='-screen 0 1920x1080x24 -noreset')
export QT_QPA_PLATFORM=xcb LIBGL_ALWAYS_SOFTWARE=1
if [[ ${1-} != table ]]; then
    "${screen[@]}" build/release/bin/engine_bench --benchmark_min_time=2
    python3 -B bench/program_bench.py build/release/bin
    for program in "${programs[@]}"; do
        [[ $program == engine_bench || $program == table_bench ]] || "${screen[@]}" "build/release/bin/$program"
    done
    python3 -B bench/platform_bench.py build/release/bin
fi
"${screen[@]}" build/release/bin/table_bench
