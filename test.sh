#!/usr/bin/env bash
# Installs what is missing, checks the formatting, builds with the sanitizers and runs every test.
# Arguments go to ctest: ./test.sh -R display
set -euo pipefail
cd "$(dirname "$0")"
source tools/build/common.sh

install_missing_packages
find src apps tools tests \( -name '*.h' -o -name '*.cpp' \) -print0 |
    xargs -0 -n 64 -P "$(nproc)" clang-format --dry-run --Werror
build_preset check
with_virtual_screen ctest --preset check --parallel "$(nproc)" "$@"
