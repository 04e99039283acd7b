#!/usr/bin/env bash
# Installs what is missing, builds the release programs and starts the periodic table.
#   --build-only   stop after the build
set -euo pipefail
cd "$(dirname "$0")"
source tools/build/common.sh

install_missing_packages
build_preset release
[[ ${1-} == --build-only ]] || exec build/release/bin/lumetras-table "$@"
