#!/usr/bin/env bash
# The test guest's first process for the shipped 32-bit Windows program:
# runs the Windows program's own end-to-end tests (built to drive the 32-bit
# build with 32-bit Wine) on a private Xvfb each, as on a machine whose
# kernel runs 32-bit code. Makes the template Wine prefix first where none is
# cached, and leaves it in the shared folder for the machine to keep.
# Powers the guest off at the end, whatever happens.
#
# The shared folder holds "env" (TESTS, FILTER, TEMPLATE: the cached
# template prefix, or empty); the tests' output goes to "tests.log" and
# their exit status to "tests.status".
set -u
share=/mnt/share
exec >"$share/session.log" 2>&1
trap 'sync; echo o >/proc/sysrq-trigger' EXIT
# shellcheck source=/dev/null
. "$share/env"
export PATH=/usr/sbin:/usr/bin:/sbin:/bin

stamp() { echo "$(cut -d' ' -f1 /proc/uptime) $*"; }

mount -t tmpfs tmpfs /tmp
mount -t tmpfs tmpfs /run
mkdir -p /dev/pts /dev/shm
mount -t devpts devpts /dev/pts
mount -t tmpfs tmpfs /dev/shm
export HOME=/tmp/home TMPDIR=/tmp
mkdir -p "$HOME"
stamp "session starts"

template=$TEMPLATE
if [ -z "$template" ]; then
  template=/tmp/wine-prefix-template
  stamp "making the template prefix"
  "$TESTS" --make-wine-prefix-template "$template" || stamp "no template prefix"
  stamp "template made"
fi
export PRESSOMAT_WINE_TEMPLATE=$template
"$TESTS" --gtest_filter="$FILTER" >"$share/tests.log" 2>&1
echo "$?" >"$share/tests.status"
stamp "tests done"
if [ -z "$TEMPLATE" ] && [ -d "$template" ]; then
  # No Wine process may hold the prefix while it is copied.
  WINEPREFIX=$template wineserver -k 2>/dev/null
  cp -a "$template" "$share/wine-prefix-template.new" && mv "$share/wine-prefix-template.new" "$share/wine-prefix-template"
  stamp "template kept"
fi
touch "$share/finished"
