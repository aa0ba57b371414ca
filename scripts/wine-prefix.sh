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

# The registry settings, all in one import: each `wine` start costs seconds
# (many more on a loaded machine), so the values go in together. On a
# loaded machine an import now and then fails when its Wine meets the
# prefix's server as that server is ending (it stays a few seconds after
# its last program): it is tried again once the server has gone, and an
# import that fails every time says so and what Wine answered, instead of
# ending the script without a word.
# Wine's answer goes to a file: the server that an import starts, and its
# background services, keep the import's output open for as long as they
# run, so that reading it from a pipe would wait for the server to end
# (seconds after each import, or never when the services stay).
reg_import() {
  local file=$1 windows_path=$2 out attempt answer
  answer=$(mktemp)
  for attempt in 1 2 3; do
    if wine reg import "$windows_path" >"$answer" 2>&1; then
      rm -f "$answer"
      return 0
    fi
    timeout 60 wineserver -w >/dev/null 2>&1 || true
  done
  out=$(cat "$answer")
  rm -f "$answer"
  echo "wine-prefix.sh: wine reg import of the prefix's settings failed three times in $WINEPREFIX: $out" >&2
  echo "the settings were:" >&2
  cat "$file" >&2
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
  # In the prefix's drive C, where Wine's reg finds it by a Windows path.
  values="$WINEPREFIX/drive_c/prefix-settings.reg"
  {
    echo 'REGEDIT4'
    echo
    echo '[HKEY_CURRENT_USER\Software\Wine\Fonts\Replacements]'
    for face in "MS Sans Serif" "Microsoft Sans Serif" "MS Shell Dlg" "MS Shell Dlg 2" Tahoma "Segoe UI" \
                SimSun NSimSun "Microsoft YaHei"; do
      echo "\"$face\"=\"$cjk\""
    done
    echo
    echo '[HKEY_CURRENT_USER\Software\Wine\X11 Driver]'
    echo '"Decorated"="N"'
    if [ "${1:-}" = "--unmanaged" ]; then
      echo '"Managed"="N"'
    else
      # Wine's default, managed, also for a prefix made unmanaged before (a
      # copy of the tests' prefix that is to run under a window manager).
      echo '"Managed"=-'
    fi
    echo
    echo '[HKEY_CURRENT_USER\Software\Wine\WineDbg]'
    echo '"ShowCrashDialog"=dword:00000000'
  } >"$values"
  reg_import "$values" 'C:\prefix-settings.reg' || { rm -f "$values"; exit 1; }
  rm -f "$values"
  wait_server
  # Wine's reg reports success also for a file it could take no value from:
  # the settings are looked for where the server has written them out.
  managed_as_asked=yes
  if [ "${1:-}" = "--unmanaged" ]; then
    grep -q '^"Managed"="N"' "$WINEPREFIX/user.reg" || managed_as_asked=no
  else
    ! grep -q '^"Managed"=' "$WINEPREFIX/user.reg" || managed_as_asked=no
  fi
  if ! grep -q '^"Decorated"="N"' "$WINEPREFIX/user.reg" || [ $managed_as_asked = no ]; then
    echo "wine-prefix.sh: the settings imported did not reach $WINEPREFIX/user.reg" >&2
    exit 1
  fi
  rm -f "$WINEPREFIX"/.settings-*
  touch "$settings"
fi
