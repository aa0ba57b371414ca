#!/usr/bin/env python3
"""cmake/wine-run with stand-ins for wine and wineserver (shell scripts on
PATH that run the "program" as a script): when a program that could make no
window or wrote nothing is run again, what its output keeps of Wine's
diagnostics, and how a program that wrote nothing of its own is explained. Each case reads the
wrapper's output, exit code and list of programs that passed on a rerun."""
import os
import stat
import subprocess
import tempfile
import unittest

WINE_RUN = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "cmake", "wine-run")

NO_WINDOW = "Cannot create the window"


def write_script(path, body):
    with open(path, "w", encoding="utf-8") as f:
        f.write("#!/bin/sh\n" + body)
    os.chmod(path, os.stat(path).st_mode | stat.S_IXUSR)


def stand_in_env(tmp):
    """The environment of a wrapper whose wine runs the program as a script."""
    bindir = os.path.join(tmp, "bin")
    os.makedirs(bindir, exist_ok=True)
    write_script(os.path.join(bindir, "wine"), 'exec "$@"\n')
    write_script(os.path.join(bindir, "wineserver"), "exit 0\n")
    env = dict(os.environ, PATH=bindir + os.pathsep + os.environ["PATH"], WINEPREFIX=os.path.join(tmp, "prefix"),
               WINE_LOG_DIR=os.path.join(tmp, "logs"))
    for key in ("WINE_SLOTS_DIR", "GTEST_SHARD_INDEX", "WINE_RUN_LIMIT", "WINE_RUN_RECOVER", "WINE_PROBE"):
        env.pop(key, None)
    return env


class WineRunTest(unittest.TestCase):
    def run_wrapper(self, tmp, program_runs, probe_runs, recover=True):
        """Runs a program through wine-run. program_runs / probe_runs: the
        output (lines) and exit code of each run in turn; the last repeats."""

        def staged(name, runs):
            count = os.path.join(tmp, name + ".count")
            lines = ['[ "$1" = --hold ] && exit 0',
                     f'n=$(cat "{count}" 2>/dev/null || echo 0); echo $((n + 1)) >"{count}"']
            for i, (text, code) in enumerate(runs):
                test = f'[ "$n" -eq {i} ]' if i < len(runs) - 1 else "true"
                lines.append(f"if {test}; then printf '%b' '{text}'; exit {code}; fi")
            path = os.path.join(tmp, name + ".exe")
            write_script(path, "\n".join(lines) + "\n")
            return path, count

        program, program_count = staged("prog", program_runs)
        probe, probe_count = staged("probe", probe_runs)
        reruns = os.path.join(tmp, "reruns")
        open(reruns, "w").close()
        env = dict(stand_in_env(tmp), WINE_PROBE=probe, WINE_RERUN_LIST=reruns, WINE_RECOVER_PAUSE="0")
        if recover:
            env["WINE_RUN_RECOVER"] = "1"
        done = subprocess.run(["bash", WINE_RUN, program], env=env, capture_output=True, text=True, timeout=120)

        def count(path):
            if not os.path.exists(path):
                return 0
            with open(path) as f:
                return int(f.read())

        with open(reruns) as f:
            rerun_names = f.read().split()
        return done.returncode, done.stdout + done.stderr, count(program_count), count(probe_count), rerun_names

    def test_a_program_that_made_no_window_or_wrote_nothing_runs_again_only_when_the_probe_cannot_make_one(self):
        # name, program's runs, probe's runs, exit code, program runs, texts in the output, texts not in it, rerun list
        cases = [
            ("the probe makes a window: the failure is the program's",
             [(f"{NO_WINDOW}\\nFAILED case\\n", 1), ("all passed\\n", 0)], [("", 0)],
             1, 1, ["FAILED case", "the failure is the program's"], ["runs once more", "all passed"], []),
            ("the probe cannot make one: rerun, marked as such",
             [(f"{NO_WINDOW}\\nFAILED case\\n", 1), ("all passed\\n", 0)], [("", 1), ("", 0)],
             0, 2, ["FAILED case", "runs once more", "all passed", "PASSED ONLY ON A RERUN"], [], ["prog"]),
            ("the rerun fails too",
             [(f"{NO_WINDOW}\\n", 1)], [("", 1), ("", 0)],
             1, 2, ["runs once more"], ["PASSED ONLY ON A RERUN"], []),
            ("the new server's desktop is slow too: the probe is tried again before the rerun",
             [(f"{NO_WINDOW}\\nFAILED case\\n", 1), ("all passed\\n", 0)], [("", 1), ("", 1), ("", 1), ("", 0)],
             0, 2, ["after the server's start 2", "the probe made a window", "PASSED ONLY ON A RERUN"],
             ["after the server's start 3", "still cannot"], ["prog"]),
            ("no window after every start of the server: no rerun",
             [(f"{NO_WINDOW}\\nFAILED case\\n", 1), ("all passed\\n", 0)], [("", 1)],
             1, 1, ["FAILED case", "after the server's start 3", "still cannot make a window"],
             ["runs once more", "all passed"], []),
            ("wrote nothing, and the probe cannot make a window: rerun, marked as such",
             [("", 1), ("all passed\\n", 0)], [("", 1), ("", 0)],
             0, 2, ["wrote nothing", "runs once more", "all passed", "PASSED ONLY ON A RERUN"], [], ["prog"]),
            ("wrote nothing, but the probe makes a window: the failure is the program's",
             [("", 1), ("all passed\\n", 0)], [("", 0)],
             1, 1, ["wrote nothing", "Wine works, the failure is the program's"], ["runs once more", "all passed"], []),
            ("another failure is never run again",
             [("FAILED other\\n", 1), ("all passed\\n", 0)], [("", 1)],
             1, 1, ["FAILED other"], ["runs once more", "all passed"], []),
        ]
        for name, runs, probes, code, program_runs, present, absent, reruns in cases:
            with self.subTest(name), tempfile.TemporaryDirectory() as tmp:
                rc, out, ran, _, rerun_names = self.run_wrapper(tmp, runs, probes)
                self.assertEqual(code, rc, f"{name}: {out}")
                self.assertEqual(program_runs, ran, f"{name}: {out}")
                for text in present:
                    self.assertIn(text, out, name)
                for text in absent:
                    self.assertNotIn(text, out, name)
                self.assertEqual(reruns, rerun_names, name)

    def test_wine_diagnostics_leave_the_output_but_failures_stay(self):
        dump = "0x55d0c0a1b2c3: File fd=5 flags=0\\n0024:fixme:heap:stub\\n"
        assertion = "wineserver: file.c:123: do_something: Assertion `fd != -1` failed.\\n"
        # name, output, exit code, texts in the output, texts not in it
        cases = [
            ("only Wine's lines, failed", dump, 3,
             ["ended with code 3 and wrote nothing", "the last lines of", "    0024:fixme:heap:stub"], []),
            ("nothing at all, failed", "", 2, ["ended with code 2 and wrote nothing"], []),
            ("only Wine's lines, passed", dump, 0, [], ["wrote nothing", "File fd=5"]),
            ("an assertion of Wine's server", dump + assertion, 1, ["Assertion", "file.c:123"],
             ["wrote nothing", "File fd=5"]),
            ("the program's own line", dump + "[  FAILED  ] A.B\\n", 1, ["[  FAILED  ] A.B"], ["wrote nothing"]),
        ]
        for name, text, code, present, absent in cases:
            with self.subTest(name), tempfile.TemporaryDirectory() as tmp:
                rc, out, _, _, _ = self.run_wrapper(tmp, [(text, code)], [("", 0)], recover=False)
                self.assertEqual(code, rc, f"{name}: {out}")
                for part in present:
                    self.assertIn(part, out, f"{name}: {out}")
                for part in absent:
                    self.assertNotIn(part, out, f"{name}: {out}")

    def test_a_program_that_wrote_nothing_is_explained(self):
        # The test programs write the case file before main; a program that
        # never got there leaves it empty.
        started = ("p=$(printf %s \"${TEST_CASE_FILE#Z:}\" | tr '\\\\' /); "
                   'printf %s "none (the program has started; no case has begun)" >"$p"; ')
        # name, the program's script, exit code, texts in the output
        cases = [
            ("code 1 before the program's code ran", "exit 1",
             1, ["ended with code 1 and wrote nothing", "exit code 1: the program returned 1, or was ended with code 1",
                 "own code never ran", "Wine did not start it"]),
            ("code 1 after the program started", started + "exit 1",
             1, ["own code ran; its last case: none (the program has started"]),
            ("a DLL not found", "exit 53", 53, ["0xC0000135"]),
            ("a signal", "kill -KILL $$", 137, ["ended by signal KILL"]),
        ]
        for name, script, code, present in cases:
            with self.subTest(name), tempfile.TemporaryDirectory() as tmp:
                program = os.path.join(tmp, "silent.exe")
                write_script(program, script + "\n")
                env = stand_in_env(tmp)
                with open(env["WINEPREFIX"] + ".wineserver.log", "w") as f:
                    f.write("wineserver: the last line of the server's log\n")
                done = subprocess.run(["bash", WINE_RUN, program], env=env, capture_output=True, text=True,
                                      timeout=60)
                out = done.stdout + done.stderr
                self.assertEqual(code, done.returncode, f"{name}: {out}")
                for text in present + ["the last lines of", "    wineserver: the last line of the server's log"]:
                    self.assertIn(text, out, f"{name}: {out}")

    def test_a_program_past_its_limit_is_ended_and_its_case_named(self):
        # The program names its case in the file the wrapper gives (by its
        # Windows path), as the test programs do, then hangs.
        hang = ('p=$(printf %s "${TEST_CASE_FILE#Z:}" | tr "\\\\" /); '
                'printf %s Suite.TheCaseThatHangs >"$p"; echo started; sleep 60')
        with tempfile.TemporaryDirectory() as tmp:
            program = os.path.join(tmp, "hang.exe")
            write_script(program, hang + "\n")
            env = dict(stand_in_env(tmp), WINE_RUN_LIMIT="2")
            done = subprocess.run(["bash", WINE_RUN, program], env=env, capture_output=True, text=True, timeout=60)
            out = done.stdout + done.stderr
            self.assertEqual(124, done.returncode, out)
            for text in ["started", "did not end within 2 s", "the case that was running: Suite.TheCaseThatHangs"]:
                self.assertIn(text, out)


if __name__ == "__main__":
    unittest.main()
