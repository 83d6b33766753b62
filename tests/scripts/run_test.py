"""scripts/run on a fresh clone, with the build tools played by stand-ins: it says what it is about to
do, and about how long the build takes, before each step starts, and then starts the program. With
the real cmake and ninja over a small project, the steps it announces are the ones the build runs."""

import os
import shutil
import stat
import subprocess
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
SCRIPTS = os.path.join(HERE, "..", "..", "scripts")

# Each stand-in says on stderr when it is called, so that its place among the script's own lines
# shows in the one stream both write to.
TOOLS = {
    # scripts/deps hides what this says: it leaves a mark beside the clone instead.
    "dpkg-query": """#!/bin/sh
touch "$HOME/packages-checked"
printf 'install ok installed'
""",
    "cmake": """#!/bin/sh
if [ "$1" = "--build" ]; then
  echo "@tool build started" >&2
  for step in 1 2 3; do echo "[$step/3] Building step $step"; done
  for p in Zenfo9-Redidaduzodi zenfo-install-data isamdump; do
    printf '#!/bin/sh\\necho "@tool %s ran"\\n' "$p" > "$2/$p"
    chmod +x "$2/$p"
  done
else
  echo "@tool configured" >&2
  mkdir -p build
fi
""",
    "ninja": """#!/bin/sh
case "$*" in
  *"-t targets"*) printf 'Zenfo9-Redidaduzodi: phony\\nisamdump: phony\\nzenfo-install-data: phony\\n' ;;
  *" -n "*) printf '[1/3] a\\n[2/3] b\\n[3/3] c\\n' ;;
esac
""",
}


def plant(folder, name, text):
    path = os.path.join(folder, name)
    with open(path, "w") as f:
        f.write(text)
    os.chmod(path, os.stat(path).st_mode | stat.S_IXUSR)


class RunTest(unittest.TestCase):
    def test_a_fresh_clone_is_told_each_step_before_it_starts_and_then_the_program_runs(self):
        with tempfile.TemporaryDirectory() as root:
            clone = os.path.join(root, "clone")
            os.makedirs(os.path.join(clone, "scripts"))
            for name in ("run", "install", "deps"):
                shutil.copy2(os.path.join(SCRIPTS, name), os.path.join(clone, "scripts", name))
            tools = os.path.join(root, "tools")
            os.makedirs(tools)
            for name, text in TOOLS.items():
                plant(tools, name, text)
            env = {"PATH": tools + os.pathsep + os.environ["PATH"], "HOME": root,
                   "ZENFO_HOME": os.path.join(root, "Zenfo9"), "QT_QPA_PLATFORM": "offscreen"}
            done = subprocess.run(["bash", os.path.join(clone, "scripts", "run")], env=env, cwd=root,
                                  stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, timeout=60)
            lines = done.stdout.splitlines()
            self.assertEqual(done.returncode, 0, done.stdout)

            def at(start):
                found = [i for i, line in enumerate(lines) if line.startswith(start)]
                self.assertTrue(found, f"no line starting {start!r} in:\n{done.stdout}")
                return found[0]

            self.assertEqual(at("scripts/run: building the programs first"), 0)
            said = {"packages": at("scripts/install: 1/4 checking the Debian packages"),
                    "configure": at("scripts/install: 2/4 configuring the build"),
                    "build": at("scripts/install: 3/4 building the programs: 3 steps on"),
                    "install": at("scripts/install: 4/4 laying out the installation")}
            self.assertTrue(os.path.exists(os.path.join(root, "packages-checked")))
            self.assertLess(said["packages"], said["configure"])
            self.assertLess(said["configure"], at("@tool configured"))
            self.assertLess(at("@tool configured"), said["build"])
            self.assertLess(said["build"], at("@tool build started"))
            self.assertIn("minute with an empty compiler cache", lines[said["build"]])
            self.assertLess(at("[3/3] Building step 3"), said["install"])
            self.assertEqual(lines[-1], "@tool Zenfo9-Redidaduzodi ran")


# A small project in place of the program's: the real cmake and ninja build it, with the same glob
# of sources that makes ninja regenerate its manifest, and the programs scripts/install looks for.
PROJECT = {
    "CMakeLists.txt": """cmake_minimum_required(VERSION 3.16)
project(stand_in C)
file(GLOB parts CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/parts/*.c)
add_library(parts STATIC ${parts})
foreach(program isamdump zenfo-install-data Zenfo9-Redidaduzodi)
  add_executable(${program} programs/${program}.c)
  target_link_libraries(${program} parts)
endforeach()
""",
    "parts/one.c": "int one(void) { return 1; }\n",
    "parts/two.c": "int two(void) { return 2; }\n",
    "parts/three.c": "int three(void) { return 3; }\n",
}
for program in ("isamdump", "zenfo-install-data", "Zenfo9-Redidaduzodi"):
    PROJECT[f"programs/{program}.c"] = ("#include <stdio.h>\nint one(void);\n"
                                        f"int main(void) {{ printf(\"@tool {program} ran\\n\"); return one() - 1; }}\n")


class RealBuildTest(unittest.TestCase):
    def test_the_steps_announced_on_a_fresh_clone_are_the_steps_the_build_runs(self):
        if not (shutil.which("cmake") and shutil.which("ninja") and shutil.which("cc")):
            self.skipTest("cmake, ninja and a C compiler are needed")
        with tempfile.TemporaryDirectory() as root:
            clone = os.path.join(root, "clone")
            for name, text in PROJECT.items():
                os.makedirs(os.path.dirname(os.path.join(clone, name)), exist_ok=True)
                with open(os.path.join(clone, name), "w") as f:
                    f.write(text)
            os.makedirs(os.path.join(clone, "scripts"))
            for name in ("run", "install", "deps"):
                shutil.copy2(os.path.join(SCRIPTS, name), os.path.join(clone, "scripts", name))
            tools = os.path.join(root, "tools")
            os.makedirs(tools)
            plant(tools, "dpkg-query", TOOLS["dpkg-query"])
            env = {"PATH": tools + os.pathsep + os.environ["PATH"], "HOME": root,
                   "ZENFO_HOME": os.path.join(root, "Zenfo9"), "QT_QPA_PLATFORM": "offscreen"}

            def run():
                done = subprocess.run(["bash", os.path.join(clone, "scripts", "run")], env=env, cwd=root,
                                      stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, timeout=300)
                self.assertEqual(done.returncode, 0, done.stdout)
                return done.stdout.splitlines()

            lines = run()
            said = [line for line in lines if line.startswith("scripts/install: 3/4 building the programs: ")]
            self.assertEqual(len(said), 1, "\n".join(lines))
            announced = int(said[0].split(": ")[2].split()[0])
            # The build's own count: the last step it shows, "[n/n]", once the regeneration is over.
            progress = [line for line in lines if line.startswith("[") and "/" in line.split("]")[0]]
            ran = int(progress[-1].split("]")[0].split("/")[1])
            self.assertGreaterEqual(ran, 10, "\n".join(lines))  # three parts, a library, three programs
            self.assertLessEqual(abs(announced - ran), 2, "\n".join(lines))
            self.assertEqual(lines[-1], "@tool Zenfo9-Redidaduzodi ran")

            # The second run has nothing to build, and says so.
            again = run()
            self.assertIn("scripts/install: 3/4 the programs are up to date: nothing to build", again, "\n".join(again))


if __name__ == "__main__":
    unittest.main()
