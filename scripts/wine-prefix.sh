#!/usr/bin/env bash
# Creates the Wine prefix named by WINEPREFIX once, then makes sure of the
# settings the programs and tests rely on:
#  - the Windows UI faces (title bars, message boxes, "MS Sans Serif" forms)
#    are replaced by a face that has Chinese glyphs, as font linking does on a
#    Chinese Windows;
#  - with --unmanaged, windows are not handed to a window manager: on a bare
#    Xvfb there is none, and Wine would wait for one whenever a window is
#    hidden or destroyed;
#  - Wine's X11 driver leaves the decoration to the program ("Decorated" =
#    "N"): under a window manager the X window is then the whole Win32 window
#    and the manager adds no title bar of its own, so a skinned frame is what
#    shows, and a window whose style briefly carries a caption (as during a
#    skin change) never gets a second title bar; Wine frames unskinned
#    windows itself. Unmanaged windows are never decorated either way;
#  - a program that crashes gets no crash dialog: Wine's debugger writes the
#    backtrace to the program's output and ends it, where a dialog would wait
#    for a click until the test's time-out;
#  - Wine's Marlett font (package fonts-wine) is in the prefix's Fonts folder:
#    Wine draws the caption buttons, menu check marks and submenu arrows with
#    its glyphs, and does not look for it where the package puts it, so that
#    windows Wine frames would show the letters "0 1 r" instead.
set -euo pipefail

# One registry write. On a loaded machine a write now and then fails when
# its Wine meets the prefix's server as that server is ending (it stays a
# few seconds after its last program): the write is tried again once the
# server has gone, and a write that fails every time says which it was and
# what Wine answered, instead of ending the script without a word.
# Wine's answer goes to a file: the server that a write starts, and its
# background services, keep the write's output open for as long as they
# run, so that reading it from a pipe would wait for the server to end
# (seconds after each write, or never when the services stay).
reg_add() {
  local out attempt answer
  answer=$(mktemp)
  for attempt in 1 2 3; do
    if wine reg add "$@" /f >"$answer" 2>&1; then
      rm -f "$answer"
      return 0
    fi
    timeout 60 wineserver -w >/dev/null 2>&1 || true
  done
  out=$(cat "$answer")
  rm -f "$answer"
  echo "wine-prefix.sh: wine reg add $* failed three times in $WINEPREFIX: $out" >&2
  return 1
}

# Waits for the prefix's server to end, within a bound: now and then Wine's
# background services (explorer, plugplay) stay after a prefix's first start
# and the wait would never end. The server writes the registry out as it
# goes and again when it is told to stop, so stopping it after the bound
# loses nothing.
wait_server() {
  timeout 120 wineserver -w || { wineserver -k >/dev/null 2>&1 || true; sleep 1; }
}

: "${WINEPREFIX:?WINEPREFIX must be set}"
stamp="$WINEPREFIX/.initialised"
settings="$WINEPREFIX/.settings-3${1:+-unmanaged}"

if [ ! -f "$stamp" ]; then
  echo "== creating the Wine prefix $WINEPREFIX"
  mkdir -p "$WINEPREFIX"
  wine wineboot -i >/dev/null 2>&1 || true
  wait_server
  touch "$stamp"
fi

fonts="$WINEPREFIX/drive_c/windows/Fonts"
if [ ! -f "$fonts/marlett.ttf" ]; then
  if [ -f /usr/share/wine/fonts/marlett.ttf ]; then
    mkdir -p "$fonts"
    cp /usr/share/wine/fonts/marlett.ttf "$fonts/"
  else
    echo "warning: /usr/share/wine/fonts/marlett.ttf is missing (package fonts-wine): caption buttons show letters"
  fi
fi

if [ ! -f "$settings" ]; then
  cjk="WenQuanYi Micro Hei"
  for face in "MS Sans Serif" "Microsoft Sans Serif" "MS Shell Dlg" "MS Shell Dlg 2" Tahoma "Segoe UI" \
              SimSun NSimSun "Microsoft YaHei"; do
    reg_add 'HKCU\Software\Wine\Fonts\Replacements' /v "$face" /d "$cjk"
  done
  reg_add 'HKCU\Software\Wine\X11 Driver' /v Decorated /d N
  reg_add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0
  if [ "${1:-}" = "--unmanaged" ]; then
    reg_add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N
  else
    # Wine's default, managed, also for a prefix made unmanaged before (a
    # copy of the tests' prefix that is to run under a window manager).
    wine reg delete 'HKCU\Software\Wine\X11 Driver' /v Managed /f >/dev/null 2>&1 || true
  fi
  wait_server
  rm -f "$WINEPREFIX"/.settings-*
  touch "$settings"
fi
