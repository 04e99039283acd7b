#!/usr/bin/env bash
# Installs what is missing, builds the release programs and starts the periodic table.
#   --build-only   stop after the build
#   --platform     start the local web service and the platform edition instead; the first run makes an account and
#                  prints its name and password
set -euo pipefail
cd "$(dirname "$0")"
source tools/build/common.sh

# The service keeps its accounts and files in the build folder, and stops when the program ends.
run_platform() {
    local bin=build/release/bin data=build/service
    local login=teacher port=${LUMETRAS_SERVICE_PORT:-47310}
    if [[ ! -f $data/service.sqlite ]]; then
        mkdir -p "$data"
        local password
        password=$("$bin/lumetras-service" add-user "$login" --data "$data" --name "Sample Teacher")
        echo "Made the account \"$login\" with the password \"$password\". It is shown only this once."
    else
        echo "Log in as \"$login\", with the password shown at the first start."
    fi

    coproc service { exec "$bin/lumetras-service" serve --data "$data" --port "$port"; }
    local service_pid=$service_PID address
    trap 'kill "$service_pid" 2>/dev/null; wait "$service_pid" 2>/dev/null || true' EXIT
    read -r -u "${service[0]}" address || { echo "The local service did not start." >&2 && return 1; }
    echo "The service runs at $address."
    LUMETRAS_SERVICE_URL=$address "$bin/lumetras-platform" "$@"
}

install_missing_packages
build_preset release
case ${1-} in
--build-only) ;;
--platform) shift && run_platform "$@" ;;
*) exec build/release/bin/lumetras-table "$@" ;;
esac
