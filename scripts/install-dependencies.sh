#!/usr/bin/env bash
# Installs what the build needs when this machine lacks it (Debian packages).
# A new machine of our kind has all of it, so this usually does nothing.
set -euo pipefail

missing=()
command -v cmake >/dev/null || missing+=(cmake)
command -v make >/dev/null || missing+=(make)
command -v g++ >/dev/null || missing+=(g++)
[ -f /usr/include/gtest/gtest.h ] || missing+=(libgtest-dev)
[ -f /usr/include/benchmark/benchmark.h ] || missing+=(libbenchmark-dev)
[ -f /usr/include/CLI/CLI.hpp ] || missing+=(libcli11-dev)
[ -f /usr/include/nlohmann/json.hpp ] || missing+=(nlohmann-json3-dev)
command -v help2man >/dev/null || missing+=(help2man)
command -v man >/dev/null || missing+=(man-db)
command -v rsvg-convert >/dev/null || missing+=(librsvg2-bin)
command -v chromium >/dev/null || missing+=(chromium)
command -v xmllint >/dev/null || missing+=(libxml2-utils)
[ -f /usr/include/zlib.h ] || missing+=(zlib1g-dev)

[ ${#missing[@]} -eq 0 ] || "$(dirname "${BASH_SOURCE[0]}")/apt-install.sh" "${missing[@]}"
