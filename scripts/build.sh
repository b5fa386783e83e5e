#!/bin/bash
# Configures and builds the native core, its tests and benchmarks, and the Win32 program (out/).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# With ccache, checkouts in other directories reuse each other's objects; debug builds
# would otherwise hash the build directory in.
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$root}
export CCACHE_NOHASHDIR=${CCACHE_NOHASHDIR:-1}
cmake -S "$root" -B "$root/out" -G Ninja -DCMAKE_BUILD_TYPE=${MORLA_BUILD_TYPE:-RelWithDebInfo} >/dev/null
cmake --build "$root/out"
