"""The analyser's run over a build's compiler runs, on a small planted source: a status overwritten
unread and an assertion with an effect are found, in a unity batch and behind GCC's precompiled
header, in a build without debug; what reads its statuses passes."""

import io
import json
import os
import shutil
import subprocess
import sys
import tempfile
import unittest
from contextlib import redirect_stdout

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "scripts", "dev"))
import tidy  # noqa: E402

QT = next((base for base in ("/usr/include/x86_64-linux-gnu/qt6", "/usr/include/qt6", "/usr/include/aarch64-linux-gnu/qt6")
           if os.path.isdir(os.path.join(base, "QtCore"))), None)

PLANTED = """\
#include <QtGlobal>
#include <cstdint>

[[nodiscard]] int16_t put(int key);

int16_t twoPuts() {
  int16_t status = put(1);
  status = put(2);
  return status;
}

void counted(int count) {
  Q_ASSERT(++count < 3);
}

int16_t readEach() {
  int16_t status = put(1);
  if (status != 0) return status;
  status = put(2);
  return status;
}
"""


def run(root, source):
    """Lays out src/planted.cpp, compiled in a unity batch with a precompiled header beside a GCC
    file of it, and the build's compile_commands.json; runs the analyser over src/."""
    build = os.path.join(root, "build")
    for folder in ("src", os.path.join("build", "Unity")):
        os.makedirs(os.path.join(root, folder), exist_ok=True)
    with open(os.path.join(root, "src", "planted.cpp"), "w") as handle:
        handle.write(source)
    with open(os.path.join(build, "Unity", "unity_0_cxx.cxx"), "w") as handle:
        handle.write(f'#include "{os.path.join(root, "src", "planted.cpp")}"\n')
    with open(os.path.join(build, "cmake_pch.hxx"), "w") as handle:
        handle.write("#pragma GCC system_header\n#include <string>\n")
    with open(os.path.join(build, "cmake_pch.hxx.gch"), "wb") as handle:
        handle.write(b"gpch.013 not clang's")
    command = (f"/usr/bin/c++ -DQT_CORE_LIB -DQT_NO_DEBUG -I{root}/src -isystem {QT}/QtCore -isystem {QT} "
               f"-O2 -g -DNDEBUG -Wall -Werror -Werror=unused-result -fPIC -std=c++20 -Winvalid-pch "
               f"-include {build}/cmake_pch.hxx -MD -MT x.o -MF x.o.d -o x.o -c {build}/Unity/unity_0_cxx.cxx")
    with open(os.path.join(build, "compile_commands.json"), "w") as handle:
        json.dump([{"directory": build, "command": command, "file": f"{build}/Unity/unity_0_cxx.cxx"}], handle)
    out = io.StringIO()
    with redirect_stdout(out):
        status = tidy.main(["--build-dir", build, "--jobs", "1", os.path.join(root, "src")])
    return status, out.getvalue()


@unittest.skipUnless(shutil.which("clang-tidy") and shutil.which("ninja") and QT,
                     "clang-tidy, ninja or Qt's headers are not installed")
class TidyTest(unittest.TestCase):
    def test_a_status_overwritten_unread_and_an_assertion_with_an_effect_are_found(self):
        with tempfile.TemporaryDirectory() as root:
            status, out = run(root, PLANTED)
        self.assertEqual(status, 1, out)
        self.assertIn("src/planted.cpp:7: Value stored to 'status' during its initialization is never read "
                      "[clang-analyzer-deadcode.DeadStores]", out)
        self.assertIn("src/planted.cpp:13: side effect in Q_ASSERT() condition discarded in release builds "
                      "[bugprone-assert-side-effect]", out)
        self.assertIn("2 finding(s) over 1 compiler run(s), 0 of them unchanged since they last passed", out)

    def test_statuses_read_pass(self):
        with tempfile.TemporaryDirectory() as root:
            reads = PLANTED[:PLANTED.index("int16_t twoPuts")] + PLANTED[PLANTED.index("int16_t readEach"):]
            self.assertEqual(run(root, reads),
                             (0, "0 finding(s) over 1 compiler run(s), 0 of them unchanged since they last passed\n"))

    def test_a_run_that_passed_is_analysed_again_only_once_a_file_it_read_changes(self):
        with tempfile.TemporaryDirectory() as root:
            reads = PLANTED[:PLANTED.index("int16_t twoPuts")] + PLANTED[PLANTED.index("int16_t readEach"):]
            header = os.path.join(root, "src", "planted.h")
            os.makedirs(os.path.join(root, "src"))
            with open(header, "w") as handle:
                handle.write("#pragma once\n")
            source = '#include "planted.h"\n' + reads
            passed = "0 finding(s) over 1 compiler run(s), {} of them unchanged since they last passed\n"
            self.assertEqual(run_built(root, source), (0, passed.format(0)))
            self.assertEqual(run_built(root, source), (0, passed.format(1)))
            # A header the compile read changes: that run is analysed again, then kept again.
            with open(header, "a") as handle:
                handle.write("inline int planted() { return 1; }\n")
            self.assertEqual(run_built(root, source), (0, passed.format(0)))
            self.assertEqual(run_built(root, source), (0, passed.format(1)))
            # A run with findings is never kept.
            self.assertEqual(run_built(root, PLANTED)[0], 1)
            self.assertEqual(run_built(root, PLANTED)[0], 1)


def run_built(root, source):
    """Lays out src/planted.cpp in a unity batch built by ninja, which records what the compile read,
    and runs the analyser over src/."""
    build = os.path.join(root, "build")
    os.makedirs(os.path.join(build, "Unity"), exist_ok=True)
    with open(os.path.join(root, "src", "planted.cpp"), "w") as handle:
        handle.write(source)
    with open(os.path.join(build, "Unity", "unity_0_cxx.cxx"), "w") as handle:
        handle.write(f'#include "{os.path.join(root, "src", "planted.cpp")}"\n')
    flags = f"-DQT_CORE_LIB -DQT_NO_DEBUG -I{root}/src -isystem {QT}/QtCore -isystem {QT} -O0 -fPIC -std=c++20"
    with open(os.path.join(build, "build.ninja"), "w") as handle:
        handle.write(f"rule cxx\n  command = /usr/bin/c++ {flags} -MD -MT $out -MF $out.d -o $out -c $in\n"
                     f"  deps = gcc\n  depfile = $out.d\nbuild x.o: cxx {build}/Unity/unity_0_cxx.cxx\n")
    built = subprocess.run(["ninja", "-C", build], capture_output=True, text=True)
    assert built.returncode == 0, built.stdout + built.stderr
    command = f"/usr/bin/c++ {flags} -MD -MT x.o -MF x.o.d -o x.o -c {build}/Unity/unity_0_cxx.cxx"
    with open(os.path.join(build, "compile_commands.json"), "w") as handle:
        json.dump([{"directory": build, "command": command, "file": f"{build}/Unity/unity_0_cxx.cxx"}], handle)
    out = io.StringIO()
    with redirect_stdout(out):
        status = tidy.main(["--build-dir", build, "--jobs", "1", os.path.join(root, "src")])
    return status, out.getvalue()


if __name__ == "__main__":
    unittest.main()
