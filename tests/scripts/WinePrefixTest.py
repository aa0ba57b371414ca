#!/usr/bin/env python3
"""scripts/wine-prefix.sh on a new Wine prefix: the X11 driver leaves window
decoration to the programs in both modes (so that a window manager never adds
its own title bar to a skinned window), and only --unmanaged keeps windows
from the window manager, also when a prefix changes mode. Each case reads the
prefix's registry file; what a window then looks like under a window manager
is checked by the programs' tests ...UnderAWindowManager (manager_tests.wm,
configtool_tests.wm)."""
import os
import re
import subprocess
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "wine-prefix.sh")


def key_values(prefix, key):
    """The values of HKCU\\Software\\Wine\\<key> in the prefix's user.reg
    (strings as they stand, numbers as "dword:..." )."""
    with open(os.path.join(prefix, "user.reg"), encoding="utf-8", errors="replace") as f:
        text = f.read()
    match = re.search(r"^\[Software\\\\Wine\\\\" + re.escape(key) + r"\][^\n]*\n(.*?)(?:\n\n|\n\[|\Z)",
                      text, re.S | re.M)
    if not match:
        return {}
    return {name: value.strip('"') for name, value in re.findall(r'^"([^"]+)"=("[^"]*"|dword:[0-9a-f]+)', match.group(1), re.M)}


def x11_driver_values(prefix):
    return key_values(prefix, "X11 Driver")


class WinePrefixTest(unittest.TestCase):
    def test_decoration_is_left_to_the_programs_in_both_modes(self):
        with tempfile.TemporaryDirectory() as prefix:
            env = dict(os.environ, WINEPREFIX=prefix, WINEDEBUG="-all", WINEDLLOVERRIDES="mscoree,mshtml=",
                       WINEARCH="win64")
            try:
                # The last case turns an unmanaged prefix into a managed one,
                # as ./test does for its window-manager slots.
                cases = [("managed", [], {"Decorated": "N"}, ["Managed"]),
                         ("unmanaged", ["--unmanaged"], {"Decorated": "N", "Managed": "N"}, []),
                         ("managed after unmanaged", [], {"Decorated": "N"}, ["Managed"])]
                for name, args, wanted, absent in cases:
                    with self.subTest(name):
                        subprocess.run(["bash", SCRIPT] + args, env=env, check=True, timeout=600,
                                       stdout=subprocess.DEVNULL)
                        values = x11_driver_values(prefix)
                        for key, value in wanted.items():
                            self.assertEqual(value, values.get(key), f"{name}: {key} in {values}")
                        for key in absent:
                            self.assertNotIn(key, values, f"{name}: {values}")
                        # The rest of the settings go in with them.
                        faces = key_values(prefix, "Fonts\\\\Replacements")
                        for face in ("MS Sans Serif", "MS Shell Dlg 2", "Tahoma", "SimSun", "Microsoft YaHei"):
                            self.assertEqual("WenQuanYi Micro Hei", faces.get(face), f"{name}: {faces}")
                        self.assertEqual("dword:00000000", key_values(prefix, "WineDbg").get("ShowCrashDialog"), name)
                # A registry import that fails now and then (Wine meeting a
                # server that is ending) is tried again; one that always
                # fails stops the script with a message naming it and what
                # it was to write.
                for failures, succeeds in ((1, True), (99, False)):
                    with self.subTest(f"a write failing {failures} time(s)"), tempfile.TemporaryDirectory() as bin_dir:
                        self._failing_wine(bin_dir, failures)
                        for settings in os.listdir(prefix):
                            if settings.startswith(".settings-"):
                                os.remove(os.path.join(prefix, settings))
                        run = subprocess.run(["bash", SCRIPT], env=dict(env, PATH=bin_dir + os.pathsep + env["PATH"]),
                                             timeout=600, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
                        if succeeds:
                            self.assertEqual(0, run.returncode, run.stderr)
                            self.assertEqual("N", x11_driver_values(prefix).get("Decorated"))
                        else:
                            self.assertNotEqual(0, run.returncode)
                            self.assertIn("wine reg import", run.stderr)
                            self.assertIn('"Decorated"="N"', run.stderr)
                            self.assertIn("refused on purpose", run.stderr)
            finally:
                subprocess.run(["wineserver", "-k"], env=env, timeout=60, stderr=subprocess.DEVNULL)

    @staticmethod
    def _failing_wine(bin_dir, failures):
        """A `wine` in bin_dir whose first `failures` registry imports fail,
        the rest going to the real Wine."""
        real = subprocess.run(["bash", "-c", "command -v wine"], capture_output=True, text=True, check=True).stdout.strip()
        count = os.path.join(bin_dir, "count")
        path = os.path.join(bin_dir, "wine")
        with open(path, "w") as f:
            f.write(f"""#!/bin/bash
if [ "$1 $2" = "reg import" ]; then
  n=$(cat {count} 2>/dev/null || echo 0); echo $((n + 1)) > {count}
  if [ "$n" -lt {failures} ]; then echo "refused on purpose" >&2; exit 53; fi
fi
exec {real} "$@"
""")
        os.chmod(path, 0o755)


if __name__ == "__main__":
    unittest.main()
