#!/usr/bin/env bash
# `make deb`: builds the Debian package plinkar_<version>-1_<arch>.deb and its source package
# (.dsc, .orig.tar.xz, .debian.tar.xz) into the folder $1. The build runs in a temporary copy
# of the files git tracks, so the tree itself is left as it was; the upstream tarball is that
# copy without debian/.
set -euo pipefail

tree=$(cd "$(dirname "$0")/.." && pwd)
out=$(realpath -m "$1")

# The package's version is the build's: the changelog must name the release --version prints.
version=$(dpkg-parsechangelog -l "$tree/debian/changelog" -S Version)
upstream=${version%-*}
built=$(sed -n 's/^project(Plinkar VERSION \([^ ]*\) .*/\1/p' "$tree/CMakeLists.txt")
if [ "$upstream" != "$built" ]; then
  echo "debian/changelog names version $upstream, but the build is version $built:" \
    "add a changelog entry for $built-1." >&2
  exit 1
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
copy="$work/plinkar-$upstream"
mkdir "$copy"
(cd "$tree" && git ls-files -z | xargs -0 cp --parents -t "$copy")
tar -C "$work" --sort=name --mtime=@0 --owner=0 --group=0 --numeric-owner \
  --exclude="plinkar-$upstream/debian" -cJf "$work/plinkar_$upstream.orig.tar.xz" \
  "plinkar-$upstream"

export DEB_BUILD_OPTIONS="${DEB_BUILD_OPTIONS:-parallel=${JOBS:-2}}"
(cd "$copy" && dpkg-buildpackage -us -uc)

mkdir -p "$out"
cp "$work"/plinkar_"$upstream"* "$out"/
