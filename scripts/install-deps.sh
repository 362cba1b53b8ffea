#!/usr/bin/env bash
# Installs every Debian 12 package that building, testing and benchmarking need.
# Safe to run again: apt-get skips what is already there.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git
  libssh-dev libssl-dev
  libgrpc++-dev libprotobuf-dev protobuf-compiler protobuf-compiler-grpc
  # The static archives the release binary, vantrel-console and vantrel-hmcsim link
  # (cmake/dependencies.cmake); most come with the packages above already.
  libgrpc-dev libabsl-dev libre2-dev libc-ares-dev zlib1g-dev libstdc++-12-dev libgcc-12-dev
  libmsgpack-cxx-dev nlohmann-json3-dev libfmt-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  openssh-server openssh-client
  clang-19 libclang-rt-19-dev
)

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi

export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -q
"${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${packages[@]}"
