#!/usr/bin/env bash
# Installs what is missing, builds and starts the desktop program. Arguments go to the program.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh
scripts/build.sh build
exec build/bin/zentravox "$@"
