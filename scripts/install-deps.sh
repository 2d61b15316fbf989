#!/usr/bin/env bash
# Installs the Debian packages the game and its tests need, only those still missing.
# Runs as root without prompts; as another user it goes through sudo.
set -euo pipefail

packages=(
  build-essential cmake pkg-config clang clang-format clang-tidy libclang-rt-14-dev
  qt6-base-dev libgl-dev libsdl2-dev libjpeg-dev libgtest-dev
  libx11-dev libxtst-dev libsm-dev libice-dev fonts-liberation xvfb xauth x11-utils
  x11-xserver-utils valgrind
  dbus-daemon at-spi2-core openbox
  libwayland-dev qt6-wayland sway xwayland wtype grim jq mutter kwin-wayland breeze weston
  pulseaudio pulseaudio-utils
  orca speech-dispatcher speech-dispatcher-espeak-ng espeak-ng
  appstream desktop-file-utils man-db gtk-update-icon-cache libgdk-pixbuf2.0-bin librsvg2-common
)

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
