#!/usr/bin/env bash
# The test guest's first process: brings up udev, weston on the DRM backend
# (pixman, kiosk shell, XWayland) and plays each scenario listed in the
# shared folder, recording what the Wayland client, the program's devices
# and the user's hands saw. Powers the guest off at the end, whatever
# happens.
#
# The shared folder holds "env" (PROGRAM, USER_DEVICES, RECORDER: paths on
# the machine's root; QUIRKS: the program's libinput quirks file) and
# "scenarios/*.script"; the records go to "records/<scenario>/".
#
# The quirks file is put where the package puts it before weston starts, as
# an install before the log-in would. A scenario headed "# quirks: late" is
# played with a weston that started before the file was there (an install
# without a new log-in): weston is started again for it, and again for the
# next scenario that wants the file read.
set -u
# shellcheck source=/dev/null
. /mnt/share/common.sh

bring_up() {
  own_system_keeping "$PROGRAM" "$USER_DEVICES" "$RECORDER" "$QUIRKS"
  mkdir -p /tmp/.X11-unix
  # XWayland cannot bind its socket on the overlay.
  mount -t tmpfs tmpfs /tmp/.X11-unix
  modprobe -a uinput evdev bochs
  cp "$QUIRKS" "$quirks_in_place"
  libinput quirks validate >"$share/records/quirks-validate" 2>&1
  echo "exit $?" >>"$share/records/quirks-validate"
  /usr/lib/systemd/systemd-udevd --daemon
  # Only what weston needs: a full trigger loads every module (~20 s).
  udevadm trigger --action=add --subsystem-match=input --subsystem-match=drm --subsystem-match=misc
  udevadm settle --timeout=30
  export XDG_RUNTIME_DIR=/run/user/0
  mkdir -p -m 700 "$XDG_RUNTIME_DIR"
  export WAYLAND_DISPLAY=wayland-0 DISPLAY=:0
  start_compositor read
}

# Where the package puts the quirks file; libinput reads it when weston starts.
quirks_in_place=/usr/share/libinput/$(basename "$QUIRKS")
compositor=""
compositor_quirks=""

# start_compositor read|late: weston, with the quirks file in place before
# it started (read) or put there only once it runs (late).
start_compositor() {
  if [ "$1" = read ]; then
    cp "$QUIRKS" "$quirks_in_place"
    # Weston's start can be told from /proc only to the second (the boot
    # time there is whole seconds): more than a second before it, the file
    # cannot be taken for one placed after.
    sleep 1.2
  else
    rm -f "$quirks_in_place"
  fi
  weston --backend=drm-backend.so --use-pixman --shell=kiosk-shell.so --xwayland \
    --idle-time=0 --tty=1 --socket=wayland-0 --log="$share/weston.log" &
  compositor=$!
  wait_for 30 test -S "$XDG_RUNTIME_DIR/wayland-0" || { stamp "no weston"; return 1; }
  # XWayland starts with the first X client and then stays.
  wait_for 60 xdotool getdisplaygeometry || { stamp "no XWayland"; return 1; }
  [ "$1" = read ] || cp "$QUIRKS" "$quirks_in_place"
  compositor_quirks=$1
  stamp "desktop up, quirks file $1"
}

stop_compositor() {
  kill -TERM "$compositor" 2>/dev/null
  wait "$compositor" 2>/dev/null
  # XWayland goes with it; what a hard end of it could leave would keep the
  # next one off display :0.
  rm -f /tmp/.X0-lock /tmp/.X11-unix/X0
  wait_for 10 test ! -S "$XDG_RUNTIME_DIR/wayland-0"
}

# wait_for SECONDS COMMAND...: polls until the command succeeds.
wait_for() {
  local until=$((SECONDS + $1))
  shift
  until "$@" >/dev/null 2>&1; do
    [ "$SECONDS" -lt "$until" ] || return 1
    sleep 0.2
  done
}

# A header line "# NAME: VALUE" of a scenario script.
header() { sed -n "s/^# $2: //p" "$1" | head -1; }

# quirks_of NAME...: libinput's quirks for each device of those names, each
# under a line "== NODE NAME".
quirks_of() {
  local sys name
  for sys in /sys/class/input/event*; do
    name=$(cat "$sys/device/name")
    for wanted in "$@"; do
      [ "$name" = "$wanted" ] || continue
      echo "== /dev/input/${sys##*/} $name"
      libinput quirks list "/dev/input/${sys##*/}" 2>&1
    done
  done
}

played() { grep -q " mark $2\$" "$1/user.log" 2>/dev/null; }

run_scenario() {
  local script=$1 name dir home keys values i
  name=$(basename "$script" .script)
  dir=$share/records/$name
  # One home for all: the caches the toolkit builds at its first start stay.
  home=/tmp/home
  mkdir -p "$dir" "$home/config/pressomat"
  stamp "scenario $name"
  local quirks
  quirks=$(header "$script" quirks)
  quirks=${quirks:-read}
  if [ "$quirks" != "$compositor_quirks" ]; then
    stop_compositor
    start_compositor "$quirks" || return 1
  fi
  keys=(LeftButton MiddleButton RightButton DblClick Delay Option)
  read -ra values <<<"$(header "$script" settings)"
  {
    echo "[Settings]"
    for i in "${!keys[@]}"; do echo "${keys[i]}=${values[i]}"; done
  } >"$home/config/pressomat/settings.ini"
  rm -f /tmp/ready /tmp/stop /tmp/killed
  # What is written or read often stays in the guest's memory until the end:
  # each use of the shared folder costs the emulated machine enough to slow
  # everything in it down.
  local memory=/tmp/records-$name
  mkdir -p "$memory"
  : >"$memory/ours"
  "$USER_DEVICES" "$script" "$dir/user.log" "$memory/ours" 2>"$dir/user.err" &
  local hands=$!
  # The user's devices are there before the program looks for them.
  wait_for 10 played "$dir" devices
  sleep 1
  HOME=$home XDG_CONFIG_HOME=$home/config "$PROGRAM" --input=evdev 2>"$dir/program.err" &
  local program=$!
  wait_for 60 xdotool search --name '^Pressomat! \[Started\]$' || stamp "$name: never started"
  stamp "$name: started"
  quirks_of "Pressomat! virtual mouse" hand >"$dir/quirks"
  "$RECORDER" "$memory/program-devices.log" "$memory/ours" &
  local recorder=$!
  # The client last, so the kiosk shell puts it on top. It prints some
  # lines per event.
  local client_log=$memory/wev.log
  stdbuf -oL wev >"$client_log" 2>&1 &
  local client=$!
  wait_for 20 grep -q 'xdg_surface\] configure' "$client_log"
  # The seat may have no pointer for a moment (weston takes the program's
  # copy of a grabbed mouse in): a press then reaches no client.
  wait_for 20 grep -q 'capabilities: pointer' "$client_log"
  # The recorder opens the program's devices once they are over a second old.
  sleep 1.3
  stamp "$name: playing"
  touch /tmp/ready
  local kill_at
  kill_at=$(header "$script" kill-at)
  if [ -n "$kill_at" ]; then
    wait_for 60 played "$dir" "$kill_at"
    # A libinput context of its own sees what the kernel and libinput do
    # about the killed program's devices, whatever the compositor makes of it.
    stdbuf -oL libinput debug-events >"$dir/after-kill.events" 2>&1 &
    local watcher=$!
    wait_for 20 grep -q DEVICE_ADDED "$dir/after-kill.events"
    # It reports every device it opened before the kill.
    sleep 1
    kill -KILL "$program"
    stamp "$name: killed"
    touch /tmp/killed
  fi
  wait_for 90 played "$dir" played || stamp "$name: the hands did not finish"
  kill -TERM "$program" 2>/dev/null
  wait "$program" 2>/dev/null
  echo "$?" >"$dir/program.status"
  # What is still on its way reaches the client.
  sleep 1
  kill -TERM "$recorder" "$client" 2>/dev/null
  [ -n "$kill_at" ] && kill -TERM "$watcher" && wait "$watcher" 2>/dev/null
  touch /tmp/stop
  wait "$hands" "$recorder" "$client" 2>/dev/null
  cp "$memory"/* "$dir/"
  stamp "$name: done"
}

stamp "guest starts"
if bring_up; then
  for script in "$share"/scenarios/*.script; do
    run_scenario "$script"
  done
fi
stamp "guest ends"
touch "$share/finished"
