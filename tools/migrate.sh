#!/usr/bin/env bash
# The main job: set up, build, and migrate a mailbox.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/tools/setup.sh"
bash "$root/tools/build.sh" win64
echo "The suite is built in $root/build/win64."
echo "Migration is not available yet: the conversion pipeline is still being built."
