#!/usr/bin/env bash
# ./run and ./test on a machine without apt-get and dpkg (Fedora, Arch): each
# stops before building, says that the scripts install Debian's packages and
# what to do instead, and never fails on a missing dpkg. Played with a PATH
# that holds only bash and dirname.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
bin=$(mktemp -d)
trap 'rm -rf "$bin"' EXIT
ln -s "$(command -v bash)" "$bin/bash"
ln -s "$(command -v dirname)" "$bin/dirname"

failures=0
fail() { echo "FAIL ($1): $2"; failures=$((failures + 1)); }

for script in run test scripts/ensure-deps; do
  status=0
  output=$(cd "$root" && PATH=$bin "./$script" 2>&1) || status=$?
  [ "$status" -ne 0 ] || fail "$script" "ended with status 0"
  for words in "Debian" "apt-get" "README.md" "Fedora and Arch" \
               "cmake -S . -B build/program" "cmake --build build/program"; do
    grep -qF -- "$words" <<<"$output" || fail "$script" "does not say \"$words\""
  done
  if grep -q "command not found" <<<"$output"; then
    fail "$script" "a command was missing: $output"
  fi
done

# The README names what the message points to, for both distributions.
for words in "Building on another distribution" "sudo dnf install" "sudo pacman -S"; do
  grep -qF -- "$words" "$root/README.md" || fail README.md "does not say \"$words\""
done

[ "$failures" -eq 0 ] && echo "ok: ./run, ./test and scripts/ensure-deps without apt"
exit $((failures > 0))
