#!/usr/bin/env bash
# Makes the Wine prefix TO a copy of the prefix FROM, without a Wine start:
#
#   clone-prefix.sh FROM TO
#
# Wine's programs and libraries, which make up nearly all of a prefix and
# which Wine never writes, are hard links; the registry and everything else
# are copied. The users' Temp folders are made but not filled: programs may
# be writing and removing files there while the copy is made. Nor are the
# serial ports' links (dosdevices/comN): each run and each test links its
# own, and a test running meanwhile may be adding or removing them. TO is
# removed first; a Wine server on it must have been stopped.
set -euo pipefail
from=$1 to=$2
gone=0
rm -rf "$to"
mkdir -p "$to"
(cd "$from" && find . -path './drive_c/users/*/Temp/*' -prune -o -type d -print0) | (cd "$to" && xargs -0 mkdir -p)
(cd "$from" && find . \( -path './drive_c/users/*/Temp' -o -path './dosdevices/com*' \) -prune -o -type l -print0) |
  (cd "$to" && xargs -0 -I{} cp -a "$from/{}" "{}") || gone=1
(cd "$from" && find . -path './drive_c/users/*/Temp' -prune -o -type f -regextype posix-extended \
   -iregex '.*\.(dll|exe|drv|sys|ocx|cpl|acm|tlb|ax|ds|nls|mui|msstyles|com|vxd|[a-z]+16)' -print0) |
  (cd "$to" && xargs -0 -I{} ln "$from/{}" "{}") || gone=1
(cd "$from" && find . -path './drive_c/users/*/Temp' -prune -o -type f -regextype posix-extended \
   ! -iregex '.*\.(dll|exe|drv|sys|ocx|cpl|acm|tlb|ax|ds|nls|mui|msstyles|com|vxd|[a-z]+16)' -print0) |
  (cd "$to" && xargs -0 -I{} cp -a "$from/{}" "{}") || gone=1
# A program running on FROM meanwhile may remove a file between the listing
# and the copy (Wine replaces some of its files as it starts): that file is
# not needed. What a prefix cannot do without must be there.
if [ "${gone:-0}" = 1 ]; then
  for f in system.reg user.reg userdef.reg drive_c/windows/system32/kernel32.dll; do
    [ -e "$to/$f" ] || { echo "clone-prefix: $to/$f could not be copied" >&2; exit 1; }
  done
fi
