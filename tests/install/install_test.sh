#!/usr/bin/env bash
# An installation serves a meeting, and another project builds against it.
# Usage: install_test.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
unset BREVON_PROFILE BREVON_PASSWORD
export BREVON_HOME=$scratch/site PATH=$scratch/prefix/bin:$PATH

cmake --install "$2" --prefix "$scratch/prefix" >/dev/null

brevon init
brevon add-user Ann
brevon add-user Library --room
brevon invite --as Ann --to Library --at 2027-03-08T09:00 --minutes 60 --text Budget
BRVAGNT --once
[[ $(brevon calendar --as Library) == *Budget* ]]

cmake -S "$1/examples/store_and_find" -B "$scratch/example" -G Ninja \
  -DCMAKE_PREFIX_PATH="$scratch/prefix"
cmake --build "$scratch/example"
[[ $("$scratch/example/store_and_find") == "Library seats 12" ]]
