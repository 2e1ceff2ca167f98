#!/usr/bin/env bash
# Installs what the build needs when this machine lacks it: Debian packages,
# then the page's npm packages at the versions web/package-lock.json pins.
# A machine that has all of it is left as it is.
set -euo pipefail

missing=()
command -v cmake >/dev/null || missing+=(cmake)
command -v make >/dev/null || missing+=(make)
command -v g++ >/dev/null || missing+=(g++)
[ -f /usr/include/gtest/gtest.h ] || missing+=(libgtest-dev)
[ -f /usr/include/benchmark/benchmark.h ] || missing+=(libbenchmark-dev)
[ -f /usr/include/CLI/CLI.hpp ] || missing+=(libcli11-dev)
[ -f /usr/include/nlohmann/json.hpp ] || missing+=(nlohmann-json3-dev)
# GNU parallel and jq: the test that runs the parts of a count as a batch and adds them up.
command -v parallel >/dev/null || missing+=(parallel)
command -v jq >/dev/null || missing+=(jq)
command -v help2man >/dev/null || missing+=(help2man)
command -v man >/dev/null || missing+=(man-db)
command -v rsvg-convert >/dev/null || missing+=(librsvg2-bin)
command -v chromium >/dev/null || missing+=(chromium)
command -v xmllint >/dev/null || missing+=(libxml2-utils)
[ -f /usr/include/zlib.h ] || missing+=(zlib1g-dev)
# The page: the compiler to WebAssembly, and node with npm for its bundler and tests.
command -v emcc >/dev/null || missing+=(emscripten)
command -v node >/dev/null || missing+=(nodejs)
command -v npm >/dev/null || missing+=(npm)

[ ${#missing[@]} -eq 0 ] || "$(dirname "${BASH_SOURCE[0]}")/apt-install.sh" "${missing[@]}"

# npm ci lays node_modules out anew from the lock file; it is run only when
# the lock file changed since the last time (or node_modules is missing).
# Install scripts are not run: the bundler's binary comes as a package of
# its own, and nothing else has one.
web="$(dirname "${BASH_SOURCE[0]}")/../web"
if [ ! -f "$web/node_modules/.package-lock.json" ] ||
  [ "$web/package-lock.json" -nt "$web/node_modules/.package-lock.json" ]; then
  echo "Installing the page's npm packages"
  (cd "$web" && npm ci --ignore-scripts --no-audit --no-fund)
fi
