#!/usr/bin/env bash
# Proves the package list complete: in a Debian 12 root made with debootstrap, runs the README's two commands and
# nothing else, then starts both editions; in a second, untouched root, installs the Debian package that the first
# made and starts the table as a user who is not root.
#
#   sudo tools/build/fresh_root.sh FOLDER [MIRROR]
#
# FOLDER is made if missing and holds the two roots (about 6 GB in all). Run as root: debootstrap and chroot need it.
# LUMETRAS_COMPILER_CACHE=DIR lends the roots a compiler cache, which only saves compiling time: a missing header
# still fails the build, since the cache checks every header it used.
set -euo pipefail
cd "$(dirname "$0")/../.."
((EUID == 0)) || { echo "Run this as root: debootstrap and chroot need it." >&2 && exit 1; }
(($# >= 1)) || { echo "Usage: $0 FOLDER [MIRROR]" >&2 && exit 1; }
folder=$(realpath -m "$1") mirror=${2:-http://deb.debian.org/debian}
builder=$folder/builder user_root=$folder/user

# Also what the tests mounted inside (ip netns keeps its namespaces on a mount of its own).
unmount_all() {
    local point
    for point in $(awk -v below="$folder/" 'index($2, below) == 1 { print $2 }' /proc/mounts | sort -r); do
        umount -l "$point" 2>/dev/null || true
    done
}
trap unmount_all EXIT

mount_system() {
    local root=$1
    # The root is a mount point of its own, as on a machine, so that tools that make private mounts (ip netns) work.
    mount --bind "$root" "$root"
    mount -t proc proc "$root/proc"
    mount -t sysfs sys "$root/sys"
    mount --bind /dev "$root/dev"
    mount -t devpts devpts "$root/dev/pts" -o newinstance,ptmxmode=0666
    mount -t tmpfs shm "$root/dev/shm"
    cp /etc/resolv.conf "$root/etc/resolv.conf"
}

in_root() {
    local root=$1
    shift
    chroot "$root" /usr/bin/env -i HOME=/root TERM=dumb LANG=C.UTF-8 PATH=/usr/sbin:/usr/bin:/sbin:/bin \
        ${CCACHE_DIR:+CCACHE_DIR=/var/cache/compiler CCACHE_BASEDIR=/src CCACHE_NOHASHDIR=1 CCACHE_MAXSIZE=$CCACHE_MAXSIZE} "$@"
}

mkdir -p "$folder"
if [[ ! -f $folder/pristine/etc/debian_version ]]; then
    rm -rf "$folder/pristine"
    debootstrap --variant=minbase bookworm "$folder/pristine" "$mirror"
fi
unmount_all
rm -rf "$builder" "$user_root"
cp -a "$folder/pristine" "$builder"
cp -a "$folder/pristine" "$user_root"
# What Debian's installer leaves and debootstrap does not: the updates and security archives beside the release, and
# the loopback host names.
for root in "$builder" "$user_root"; do
    cat >"$root/etc/apt/sources.list" <<EOF
deb $mirror bookworm main
deb $mirror bookworm-updates main
deb ${mirror%/debian}/debian-security bookworm-security main
EOF
    printf '127.0.0.1\tlocalhost\n::1\t\tlocalhost ip6-localhost ip6-loopback\n' >"$root/etc/hosts"
done

# The tree as it is committed, without the build folders of this checkout.
mkdir -p "$builder/src"
git archive HEAD | tar -x -C "$builder/src"
mount_system "$builder"
if [[ -n ${LUMETRAS_COMPILER_CACHE-} ]]; then
    # The lender's own size limit holds, so that the root's smaller default never thins the cache out.
    export CCACHE_DIR=1 CCACHE_MAXSIZE=${CCACHE_MAXSIZE:-$(ccache -k max_size)}
    mkdir -p "$builder/var/cache/compiler"
    mount --bind "$LUMETRAS_COMPILER_CACHE" "$builder/var/cache/compiler"
fi

echo "== ./test.sh in a fresh root"
in_root "$builder" bash -c 'cd /src && ./test.sh'
echo "== ./run.sh in a fresh root"
in_root "$builder" bash -c 'cd /src && ./run.sh --build-only'
# Each edition must come up and stay up until it is ended.
for edition in "" --platform; do
    echo "== ./run.sh $edition on a private screen"
    status=0
    in_root "$builder" bash -c "cd /src && source tools/build/common.sh &&
        with_virtual_screen timeout --signal=TERM 40 ./run.sh $edition" || status=$?
    ((status == 124)) || { echo "./run.sh $edition ended by itself (status $status)" >&2 && exit 1; }
done
echo "== the Debian package"
in_root "$builder" bash -c 'cd /src && tools/build/package.sh'
package=$(ls "$builder"/src/build/release/packages/*.deb)

# The user's root has nothing of the build: only the package, with what apt finds it needs, and a screen to show it on.
mount_system "$user_root"
cp "$package" "$user_root/tmp/lumetras.deb"
in_root "$user_root" bash -c 'apt-get update -q &&
    DEBIAN_FRONTEND=noninteractive apt-get install -y -q /tmp/lumetras.deb xvfb xauth xdotool &&
    useradd --create-home pupil'
cat >"$user_root/tmp/start.sh" <<'EOF'
set -euo pipefail
export QT_QPA_PLATFORM=xcb LIBGL_ALWAYS_SOFTWARE=1
xvfb-run --auto-servernum --server-args='-screen 0 1920x1080x24' bash -c '
    lumetras-table & program=$!
    for _ in $(seq 120); do
        xdotool search --name "^Lumetras" >/dev/null 2>&1 && break
        kill -0 $program 2>/dev/null || { echo "lumetras-table ended before its window showed" >&2; exit 1; }
        sleep 1
    done
    xdotool search --name "^Lumetras" >/dev/null || { echo "no window after two minutes" >&2; exit 1; }
    sleep 10
    kill -0 $program || { echo "lumetras-table ended" >&2; exit 1; }
    kill $program; wait $program || true
    test -f "$HOME/.local/share/lumetras/version.txt"'
EOF
echo "== the installed table, as a user who is not root"
in_root "$user_root" su pupil -s /bin/bash -c 'HOME=/home/pupil bash /tmp/start.sh'
echo "All done: the package list is complete and the package runs for a user."
