#!/usr/bin/env bash
# Installs every system package the build, the tests, the benchmark and the fuzzing build
# (clang with libFuzzer, scripts/fuzz.sh) need. The tests click and look at the virtual display
# through Xlib and its XTest extension. The description generator's tests read text under a
# Turkish locale, made here, and check the lower-case table against Unicode's own data.
# Safe to run again: apt-get skips what is already installed.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  juce-modules-source
  libgtest-dev libbenchmark-dev
  xvfb xauth libx11-dev libxtst-dev
  clang libclang-rt-14-dev llvm-14
  locales unicode-data
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi

if [ ${#missing[@]} -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -q
  "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# The locale's definition comes with the locales package; compiled, it joins the locale archive.
if ! locale -a 2>/dev/null | grep -qixE 'tr_TR\.utf-?8'; then
  "${sudo_cmd[@]}" localedef -i tr_TR -f UTF-8 tr_TR.UTF-8
fi
