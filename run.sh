#!/usr/bin/env bash
# Installs what is missing, builds the release programs and starts the periodic table.
#   --build-only   stop after the build
#   --platform     start the local web service and the platform edition instead; the first run makes a sample
#                  account and prints what to type on the login page
# LUMETRAS_BIN=FOLDER starts the programs of a build of one's own, and installs and builds nothing.
set -euo pipefail
cd "$(dirname "$0")"
source tools/build/common.sh

# The program runs in the background and the script waits for it, because a waiting script takes a signal at once,
# while one that runs a program in the foreground takes it only when the program has ended. However the script
# ends, the trap ends the program and the service with it.
program_pid='' service_pid=''
end_platform() {
    local pid
    for pid in $program_pid $service_pid; do kill "$pid" 2>/dev/null || true; done
    for pid in $program_pid $service_pid; do wait "$pid" 2>/dev/null || true; done
}

# The service and the program end when this script does, however it ends: a kill -9 runs no trap, so the system sends
# each a TERM once its parent has gone. The inner shell's check catches a script that went before that was asked for.
# shellcheck disable=SC2016 # for the inner shell
tied_to_script=(setpriv --pdeathsig TERM -- bash -c '[[ $PPID == "$1" ]] || exit 129; shift; exec "$@"' tied "$$")

# The service keeps its accounts and files in the build folder.
run_platform() {
    local bin=${LUMETRAS_BIN:-build/release/bin} data=build/service
    local email=teacher@school.example port=${LUMETRAS_SERVICE_PORT:-47310} address
    local new_password="$bin/lumetras-service set-password $email --data $data"
    if (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then
        echo "Port $port is taken, most likely by a service left from an earlier run: end that, or choose another" \
            "port with LUMETRAS_SERVICE_PORT." >&2
        return 1
    fi
    if [[ ! -f $data/service.sqlite ]]; then
        mkdir -p "$data"
        local password
        password=$("$bin/lumetras-service" add-user teacher --email "$email" --data "$data" --name "Sample Teacher")
        echo "Made a sample account. On the login page, type"
        echo "    $email    into \"E-mail address\""
        echo "    $password    into \"Password\""
        echo "The password is shown only this once. To set a new one: $new_password"
    else
        echo "On the login page, type $email into \"E-mail address\", and the password that the first start showed" \
            "into \"Password\". To set a new one: $new_password"
    fi

    trap end_platform EXIT
    trap 'exit 129' HUP
    trap 'exit 130' INT
    trap 'exit 143' TERM
    coproc service { exec "${tied_to_script[@]}" "$bin/lumetras-service" serve --data "$data" --port "$port"; }
    service_pid=$service_PID
    read -r -u "${service[0]}" address || { echo "The local service did not start." >&2 && return 1; }
    echo "The service runs at $address."
    LUMETRAS_SERVICE_URL=$address "${tied_to_script[@]}" "$bin/lumetras-platform" "$@" &
    program_pid=$!
    wait "$program_pid"
}

if [[ -z ${LUMETRAS_BIN-} ]]; then
    install_missing_packages
    build_preset release
fi
case ${1-} in
--build-only) ;;
--platform) shift && run_platform "$@" ;;
*) exec "${LUMETRAS_BIN:-build/release/bin}/lumetras-table" "$@" ;;
esac
