#!/usr/bin/env bash
# Installs what is missing, then configures and builds both trees
# incrementally: build/win (Windows, cross-compiled) and build/host (native).
# BUILD_ROOT names another folder for the two trees and the Wine prefix (default
# build), so that several checkouts' builds can run side by side; the
# third-party libraries stay in build/deps.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
# BUILD_JOBS caps the compile jobs (several builds side by side share the
# processors and memory); the default is one a processor.
jobs=${BUILD_JOBS:-$(nproc)}
br=${BUILD_ROOT:-build}
# An absolute folder stays as given; a relative one is under the checkout.
case $br in /*) ;; *) br="$root/$br" ;; esac

bash scripts/install-packages.sh
bash scripts/deps.sh

# Ninja: it checks a built tree in a second (make's recursive checks of every
# target took a quarter of a minute of processor time), and it compiles a
# target's files while the libraries it links are still being built. A tree
# that another generator made is made again.
for tree in "$br/win" "$br/host"; do
  if [ -f "$tree/CMakeCache.txt" ] && ! grep -q '^CMAKE_GENERATOR:INTERNAL=Ninja$' "$tree/CMakeCache.txt"; then
    echo "== $tree was made by another build tool: making it again"
    rm -rf "$tree"
  fi
done
[ -f "$br/win/CMakeCache.txt" ] ||
  cmake -S . -B "$br/win" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
    -DHOST_BUILD_DIR="$br/host" >/dev/null
[ -f "$br/host/CMakeCache.txt" ] ||
  cmake -S . -B "$br/host" -G Ninja -DCMAKE_BUILD_TYPE=Debug >/dev/null

# Ninja prints a line for each step it starts; only messages remain.
quiet() { sed -E '/^\[[0-9]+\/[0-9]+\] /d'; }
# The two trees build side by side, so that neither leaves processors idle
# while its last files compile and its programs link; the host tree's
# messages follow the Windows tree's.
echo "== building (Windows tree and host tree)"
host_log=$(mktemp)
host_status=0
cmake --build "$br/host" -j"$jobs" >"$host_log" 2>&1 &
host_job=$!
# The benchmarks only when asked for (./test --bench): BENCHMARKS=1.
targets=(all)
[ "${BENCHMARKS:-}" = 1 ] && targets+=(benchmarks)
win_status=0
cmake --build "$br/win" -j"$jobs" --target "${targets[@]}" 2>&1 | quiet || win_status=1
wait "$host_job" || host_status=1
quiet <"$host_log"
rm -f "$host_log"
[ "$win_status" = 0 ] || { echo "Windows build failed"; exit 1; }
[ "$host_status" = 0 ] || { echo "host build failed"; exit 1; }
