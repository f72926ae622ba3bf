#!/usr/bin/env bash
# The program checks a replay file: `zyphora --verify-replay FILE` on the renderer named, in a
# scratch home, must exit 0 and print what the replay comes to, as expected.
# Usage: verify_replay.sh <renderer> <replay file> "<expected line>" <zyphora executable>
#                         [emulator and its options (cross builds)]
#   verify_replay.sh direct3d golden.zyr "score 240 level 2 frames 3836" build/bin/zyphora
set -euo pipefail
renderer=$1
replay=$(realpath "$2")
expected=$3
program=$(realpath "$4")
emulator=("${@:5}")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export HOME=$scratch XDG_DATA_HOME=$scratch/data XDG_CONFIG_HOME=$scratch/config

status=0
"${emulator[@]}" "$program" --verify-replay "$replay" --renderer="$renderer" >"$scratch/out" \
  2>"$scratch/err" || status=$?
sed 's/^/  stdout: /' "$scratch/out"
sed 's/^/  stderr: /' "$scratch/err"
[ "$status" -eq 0 ] || { echo "FAIL: exit status $status, not 0"; exit 1; }
grep -qxF "$expected" "$scratch/out" || { echo "FAIL: \"$expected\" not printed"; exit 1; }
echo "verified on $renderer: $expected"
