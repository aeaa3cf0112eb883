#!/usr/bin/env bash
# Lets apt fetch Debian's source packages: writes a deb-src twin of every deb entry of the machine's own
# sources file, so the source comes from the same archive and suites as the installed packages. Prints
# nothing and changes nothing when such an entry is already there.
set -euo pipefail
sources=/etc/apt/sources.list.d/debian.sources
twin=/etc/apt/sources.list.d/pakto-deb-src.sources

if grep -rqs '^Types:.*deb-src' /etc/apt/sources.list.d/ || grep -qs '^deb-src ' /etc/apt/sources.list; then
  exit 0
fi
sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
if [ -f "$sources" ]; then
  sed -e 's/^Types: deb$/Types: deb-src/' "$sources" | "${sudo_cmd[@]}" tee "$twin" >/dev/null
elif [ -f /etc/apt/sources.list ]; then
  sed -n -e 's/^deb /deb-src /p' /etc/apt/sources.list | "${sudo_cmd[@]}" tee /etc/apt/sources.list.d/pakto-deb-src.list >/dev/null
else
  echo "No apt sources found to derive a deb-src entry from." >&2
  exit 1
fi
"${sudo_cmd[@]}" apt-get update -q >&2
