# What both guest runs begin with, sourced by them: the log, power-off at
# the end whatever happens, the machine's env file, and a system of the
# guest's own (/run, /dev/pts, /dev/shm, and a /tmp that keeps the folders
# of the given paths).
share=/mnt/share
exec >"$share/guest.log" 2>&1
trap 'sync; echo o >/proc/sysrq-trigger' EXIT
# shellcheck source=/dev/null
. "$share/env"
export PATH=/usr/sbin:/usr/bin:/sbin:/bin

stamp() { echo "$(cut -d' ' -f1 /proc/uptime) $*"; }

# The tmpfs laid on /tmp hides the machine's own /tmp, where a checkout and
# its build may be: the folders of the given paths under it are put back.
hide_tmp_keeping() {
  mkdir -p /mnt/machine-tmp
  mount --bind /tmp /mnt/machine-tmp
  mount -t tmpfs tmpfs /tmp
  local path top
  for path in "$@"; do
    case $path in /tmp/?*) ;; *) continue ;; esac
    top=${path#/tmp/}
    top=${top%%/*}
    mountpoint -q "/tmp/$top" && continue
    mkdir -p "/tmp/$top" && mount --bind "/mnt/machine-tmp/$top" "/tmp/$top"
  done
}

# The guest's own runtime folders, with the machine's build still in reach.
own_system_keeping() {
  hide_tmp_keeping "$@"
  mount -t tmpfs tmpfs /run
  mkdir -p /dev/pts /dev/shm
  mount -t devpts devpts /dev/pts
  mount -t tmpfs tmpfs /dev/shm
}
