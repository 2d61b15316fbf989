#!/usr/bin/env bash
# Installs the Debian packages Plinkar needs, only those still missing. With no argument, what
# building and running the game takes (`make run`); with `--all`, also what the tests, the
# benchmarks and the Debian package add (`make test`, `make bench`, `make deb`).
# Runs as root without prompts; as another user it goes through sudo.
set -euo pipefail

# Building the game, and what it needs at run time beyond the libraries it links: SDL2 is
# loaded while the game runs, Arial resolves to Liberation Sans, and qt6-wayland lets it run
# natively on a Wayland desktop.
game=(
  build-essential cmake pkg-config
  qt6-base-dev libgl-dev libwayland-dev libsdl2-dev libjpeg-dev
  fonts-liberation qt6-wayland
)

# The tests and benchmarks: compilers and checkers, every desktop and tool they run the game on,
# the sound server, the screen reader, the desktop's checkers of the installed files; and the
# tools that build and check the Debian package.
tests=(
  clang clang-format clang-tidy libclang-rt-14-dev libgtest-dev
  libx11-dev libxtst-dev libsm-dev libice-dev xvfb xauth x11-utils x11-xserver-utils valgrind
  dbus-daemon at-spi2-core openbox
  sway xwayland wtype grim jq mutter kwin-wayland breeze weston
  pulseaudio pulseaudio-utils
  orca speech-dispatcher speech-dispatcher-espeak-ng espeak-ng
  appstream desktop-file-utils man-db gtk-update-icon-cache libgdk-pixbuf2.0-bin librsvg2-common
  debhelper dpkg-dev fakeroot lintian xz-utils git
)

packages=("${game[@]}")
case "${1:-}" in
  "") ;;
  --all) packages+=("${tests[@]}") ;;
  *) echo "usage: $0 [--all]" >&2; exit 2 ;;
esac

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
