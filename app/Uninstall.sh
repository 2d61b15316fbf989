#!/bin/sh
# `make uninstall`: removes what the player's install into the prefix $1 put in place, by the
# list of installed files it left in that prefix. A file goes only while it still holds what
# the install put there (a link, while it still leads where it led); anything else is the
# player's and stays, and so does the high-score table, which was never installed. A folder the
# install made goes once it is empty, and so does an emptied folder inside the data folder; one
# holding anything else stays, and so do the player's data and command folders. The desktop is told about each data folder an install used.
set -eu

manifest_name=.plinkar-installed
prefix=$1
manifest="$prefix/$manifest_name"
if [ ! -f "$manifest" ]; then
  echo "Nothing of Plinkar is installed in $prefix (no $manifest_name there)."
  exit 0
fi

hash_of_file() { sha256sum <"$1" | cut -d' ' -f1; }

# A link's target as it is, trailing line breaks and all.
hash_of_target() {
  target=$(readlink -- "$1" && echo .)
  target=${target%?.}
  printf '%s' "$target" | sha256sum | cut -d' ' -f1
}

still_installed() {
  case $1 in
    file) [ -f "$3" ] && [ ! -L "$3" ] && [ "$(hash_of_file "$3")" = "$2" ] ;;
    link) [ -L "$3" ] && [ "$(hash_of_target "$3")" = "$2" ] ;;
    *) return 1 ;;
  esac
}

# The folders an install made ("made"), and the data folders ("data"). Read once: the list
# itself goes before the prefix.
listing=$(cat -- "$manifest")
was_made() {
  printf '%s\n' "$listing" | grep -Fxq -e "made $1"
}

# Inside a data folder, the desktop's folders of entries and icons are nothing of the player's
# once they are empty, whichever install made them.
in_data_folder() {
  printf '%s\n' "$listing" | while IFS= read -r line; do
    case $line in "data "*) case $1 in "${line#data }"/*) echo inside; break ;; esac ;; esac
  done | grep -q inside
}

# Removes the folder and then each parent while it is empty and the game's to remove.
remove_empty_folders() {
  folder=$1
  while { was_made "$folder" || in_data_folder "$folder"; } && rmdir -- "$folder" 2>/dev/null; do
    folder=$(dirname -- "$folder")
  done
}

# Each line: its kind, then a hash or a single dash, then the path to the line's end.
each_line() {
  while IFS= read -r line; do
    kind=${line%% *}
    rest=${line#* }
    case $kind in
      file | link) "$1" "$kind" "${rest%% *}" "${rest#* }" ;;
      data) "$1" data - "$rest" ;;
    esac
  done <"$manifest"
}

remove_if_installed() {
  if still_installed "$1" "$2" "$3"; then rm -f -- "$3"; fi
}

refresh_data_folder() {
  [ "$1" = data ] && sh "$(dirname -- "$0")/RefreshDesktop.sh" "$3"
  return 0
}

remove_emptied_folder() {
  if [ "$1" != data ] && [ ! -e "$3" ] && [ ! -L "$3" ]; then
    remove_empty_folders "$(dirname -- "$3")"
  fi
}

each_line remove_if_installed
each_line refresh_data_folder
each_line remove_emptied_folder
rm -f -- "$manifest"
# The prefix by the path the install recorded it by.
remove_empty_folders "$(cd -- "$prefix" && pwd)"
