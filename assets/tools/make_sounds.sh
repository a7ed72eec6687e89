#!/usr/bin/env bash
# Generates the client's sound effects and music loops with sox.
# Usage: make_sounds.sh OUTDIR
set -euo pipefail
out=${1:?output folder}
mkdir -p "$out"
