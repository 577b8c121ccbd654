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
# shellcheck source=/dev/null
. /mnt/share/common.sh

own_system_keeping "$TESTS"
mkdir -p -m 1777 /tmp/.X11-unix
export HOME=/tmp/home TMPDIR=/tmp
# A prefix of 32-bit Wine alone, as where the machine's kernel runs 32-bit
# code and wine64 is not installed.
export WINEARCH=win32
# Everything runs under emulation here: the tests wait longer for what is
# bound to come (their judgments stay the same).
export PRESSOMAT_WINE_WAIT_FACTOR=4
mkdir -p "$HOME"
stamp "guest starts"

# Each test copies the template: from the guest's own memory, not over 9p.
template=/tmp/wine-prefix-template
made=""
if [ -n "$TEMPLATE" ]; then
  cp -a "$TEMPLATE" "$template"
  stamp "template copied in"
else
  stamp "making the template prefix"
  if "$TESTS" --make-wine-prefix-template "$template"; then
    made=yes
    stamp "template made"
  else
    stamp "no template prefix"
  fi
fi
export PRESSOMAT_WINE_TEMPLATE=$template
"$TESTS" --gtest_filter="$FILTER" >"$share/tests.log" 2>&1
echo "$?" >"$share/tests.status"
stamp "tests done"
if [ -n "$made" ]; then
  # No Wine process may hold the prefix while it is copied.
  WINEPREFIX=$template wineserver -k 2>/dev/null
  cp -a "$template" "$share/wine-prefix-template.new" &&
    mv "$share/wine-prefix-template.new" "$share/wine-prefix-template"
  stamp "template kept"
fi
touch "$share/finished"
