#!/usr/bin/env bash
# Builds, once per machine, the parts of Qt that pakto.exe uses (Core, Gui, Widgets, the Windows
# platform plugin and the host tools moc, rcc and uic) from Debian's own qtbase source, cross-compiled
# with mingw-w64. The result is cached outside the checkout under a key made of the Qt version and the
# options, and later runs only print its prefix.
# Usage: build-qt.sh   (prints the Qt prefix on its last line)
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

qt_package=qtbase-opensource-src
qt_version=5.15.8+dfsg-11+deb12u3
cache=${PAKTO_CACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/pakto}
parts=(sub-corelib sub-winmain sub-gui sub-platformsupport sub-widgets)
host_tools=(sub-moc sub-rcc sub-uic)
plugin=src/plugins/platforms/windows
# How the DLLs are kept free of what differs from one build to the next (see reproducible_flags below);
# a change to that recipe must change the key, so it is named here.
reproducible_recipe="no-timestamp prefix-map-of-work source-date-of-changelog"
key=$({ cat "$here/qt-options"; echo "${parts[*]} ${host_tools[*]} $plugin $reproducible_recipe"; } |
  sha256sum | cut -c1-12)
prefix=$cache/qt-$qt_version-win64-$key

# logged LOG COMMAND...: runs the command with its output appended to LOG, which is shown on failure.
logged() {
  local log=$1
  shift
  "$@" >>"$log" 2>&1 || { tail -n 40 "$log" >&2; exit 1; }
}

if [ -f "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi

# An interrupted build resumes in its work folder: the source and the configuration are kept there
# until the install is complete.
work=$cache/work-$key
mkdir -p "$work/src" "$work/build" "$work/tools"

# The posix flavour of the cross compilers, so that Qt's threads are the same as the tool's.
triplet=x86_64-w64-mingw32
for tool in gcc g++; do ln -sf "/usr/bin/$triplet-$tool-posix" "$work/tools/$triplet-$tool"; done
for tool in ar ranlib nm objcopy objdump strip windres dlltool ld; do
  ln -sf "/usr/bin/$triplet-$tool" "$work/tools/$triplet-$tool"
done

source_dir=$work/src/$qt_package-${qt_version%%-*}
if [ ! -f "$work/src/.fetched" ]; then
  "$here/enable-deb-src.sh"
  rm -rf "${work:?}/src"/*
  (cd "$work/src" && apt-get source -q --only-source "$qt_package=$qt_version" >&2)
  touch "$work/src/.fetched"
fi

# The same bytes from every build of the same source: no link time in the PE headers, no build folder
# in the messages and debug paths compiled in, and the date of the source's own changelog wherever a
# tool stamps a date (gcc's __DATE__, rcc's file times).
reproducible_flags=(
  "QMAKE_CFLAGS+=-ffile-prefix-map=$work/="
  "QMAKE_CXXFLAGS+=-ffile-prefix-map=$work/="
  "QMAKE_LFLAGS+=-Wl,--no-insert-timestamp"
)
SOURCE_DATE_EPOCH=$(dpkg-parsechangelog -l "$source_dir/debian/changelog" -S Timestamp)
export SOURCE_DATE_EPOCH QT_RCC_SOURCE_DATE_OVERRIDE=$SOURCE_DATE_EPOCH

cd "$work/build"
if [ ! -f .configured ]; then
  mapfile -t options < <(grep -v '^#' "$here/qt-options" | tr ' ' '\n' | grep -v '^$')
  echo "Configuring Qt for Windows (a few minutes)..." >&2
  logged configure.log "$source_dir/configure" "${options[@]}" "${reproducible_flags[@]}" -prefix "$prefix" \
    -device-option "CROSS_COMPILE=$work/tools/$triplet-"
  # The makefiles below the top one are written on demand.
  logged configure.log make sub-src-qmake_all
  touch .configured
fi

jobs=$(nproc)
echo "Building Qt Core, Gui and Widgets for Windows (about half an hour on two cores)..." >&2
logged build.log make -C src -j"$jobs" "${parts[@]}"
for part in "${parts[@]}" "${host_tools[@]}"; do
  logged install.log make -C src "$part-install_subtargets"
done
logged install.log make install_mkspecs
# Qt's CMake files insist on finding qmake, which configure built for this machine.
install -m 755 bin/qmake "$prefix/bin/qmake"

# Only the Windows platform plugin: the others need modules that the tool does not use.
mkdir -p "$plugin"
logged build.log sh -c "cd '$plugin' && '$work/build/bin/qmake' '$source_dir/$plugin/windows.pro' && make -j$jobs && make install"

cp "$source_dir/LICENSE.LGPLv3" "$source_dir/LICENSE.GPL3" "$prefix/"
touch "$prefix/.complete"
rm -rf "$work"
echo "$prefix"
