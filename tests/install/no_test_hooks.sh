#!/usr/bin/env bash
# The shipped program holds nothing of the testing layer (testing/): none of the host's or the
# sound device's hooks (hostTest..., dsoundTest...: scripted input, stepped clock, call log,
# pacing, manual output), no frame script, no scripted runner, no stub, no test helper. It can
# only be driven by a player. Its symbols are read before they are searched, so that a
# stripped or unreadable program fails instead of passing unseen.
#   Usage: no_test_hooks.sh PROGRAM [NM (the target's, in a cross build)]
set -euo pipefail
symbols=$("${2:-nm}" -C "$1")
grep -q 'launchZyphora(' <<<"$symbols" || { echo "no symbols to check in $1"; exit 1; }
if hooks=$(grep -E 'hostTest[A-Za-z]*\(|dsoundTest[A-Za-z]*\(|FrameScript|takeScriptOptions|ScriptedGame|KSoundProbe|PaceCounter|TempFolder|readText\(|soundPlays|lastGlobalVolumes' <<<"$symbols"); then
  echo "test hooks in $1:"
  echo "$hooks"
  exit 1
fi
echo "no test hook in $1"
