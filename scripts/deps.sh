#!/usr/bin/env bash
# Installs the Debian packages that Pakto needs and that this machine lacks. Safe to run again: when
# everything is there it asks apt for nothing.
set -euo pipefail

# What building and running the tool needs.
run_packages=(
  cmake g++ make pkg-config
  qtbase5-dev qtbase5-dev-tools
  libx11-dev libx11-xcb-dev libxcb1-dev libxcb-xtest0-dev libxcb-res0-dev libxcb-xinput-dev
  libxcb-randr0-dev libxcb-xinerama0-dev
  # The benchmarks' and the tests' own X clients, built with the tool: XTEST to type as a user, XFixes
  # for the client that takes the clipboard.
  libxtst-dev libxfixes-dev
  # The guardian links its own copy of XCB and of these, which XCB needs (guardian/CMakeLists.txt).
  libxau-dev libxdmcp-dev
  fonts-wqy-microhei
  qttranslations5-l10n
  # The stand-in writes and reads its transcript with this header-only JSON library, in the Linux and
  # the Windows build alike.
  nlohmann-json3-dev
)

# What the tests need on top: a virtual X server, tools to drive and look at windows, GoogleTest,
# and RandR for the tests that add a monitor. Xorg with the dummy driver makes a desktop of two
# monitors (Xvfb makes only one).
test_packages=(
  googletest libgtest-dev libgmock-dev
  libxrandr-dev
  xvfb xauth xdotool xclip x11-utils imagemagick
  xserver-xorg-core xserver-xorg-video-dummy
)

# What packaging needs: dpkg-dev works out a .deb's dependencies, and fetches Debian's Qt source to
# build Qt for Windows from; lintian checks the .deb against Debian's policy; Python's zipfile packs
# the Windows folder with fixed dates and order, and with UTF-8 names flagged (Info-ZIP's zip leaves
# the flag out, and Windows then garbles the Chinese file names); python3-markdown makes the user's
# guide into the zip's 使用说明.html.
package_packages=(dpkg-dev lintian python3 python3-markdown)

# What building the Windows programs needs on top: the mingw-w64 cross compilers.
windows_packages=(
  "${package_packages[@]}"
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix
)

# What the Windows tests need on top: Wine to run what the cross compilers build.
windows_test_packages=(
  wine wine64
)

missing() {
  local p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || echo "$p"
  done
}

wanted=("${run_packages[@]}")
case "${1:-}" in
  --tests) wanted+=("${test_packages[@]}" "${windows_packages[@]}" "${windows_test_packages[@]}") ;;
  --linux-tests) wanted+=("${test_packages[@]}" "${package_packages[@]}") ;;
  --windows) wanted+=("${windows_packages[@]}") ;;
  --package) wanted+=("${package_packages[@]}") ;;
esac

mapfile -t todo < <(missing "${wanted[@]}")
if [ "${#todo[@]}" -gt 0 ]; then
  echo "Installing: ${todo[*]}"
  sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -q
  "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${todo[@]}"
fi
