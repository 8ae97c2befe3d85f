#!/usr/bin/env bash
# Runs a program of the Windows build under Wine, in the program's folder, and exits with its exit code.
set -euo pipefail
exe=$1
shift
export KF_BUILD_WIN="${KF_BUILD_WIN:-$(cd "$(dirname "$exe")" && pwd)}"
source "$(dirname "$0")/env.sh"
cd "$(dirname "$exe")"
exec wine "$(basename "$exe")" "$@"
