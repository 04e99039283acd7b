#!/usr/bin/env bash
# Builds the release programs and makes the Debian package of them in build/release/packages/.
set -euo pipefail
cd "$(dirname "$0")/../.."
source tools/build/common.sh

install_missing_packages
build_preset release
cpack --config build/release/CPackConfig.cmake -B build/release/packages
ls build/release/packages/*.deb
