#!/bin/sh
# Tells the desktop that the menu entries or the icons in the data folder $1 changed, so the
# menu and the icons show the change without a new login. Each tool runs where it is installed.
# A folder left with nothing but its cache loses the cache too: nothing is left to describe.
set -eu

# Whether the folder holds a file other than its cache, at any depth.
holds_more_than() {
  find "$1" -mindepth 1 ! -type d -print | while IFS= read -r file; do
    [ "$file" = "$1/$2" ] || { echo more; break; }
  done | grep -q more
}

refresh_cache() {
  folder=$1 cache=$2 tool=$3
  shift 3
  [ -d "$folder" ] || return 0
  if ! holds_more_than "$folder" "$cache"; then
    rm -f -- "$folder/$cache"
  elif command -v "$tool" >/dev/null; then
    "$tool" "$@" "$folder" || true
  fi
}

refresh_cache "$1/applications" mimeinfo.cache update-desktop-database -q
# The player's hicolor folder has no theme index of its own: the system's theme describes it.
refresh_cache "$1/icons/hicolor" icon-theme.cache gtk-update-icon-cache -q -f -t
