#!/usr/bin/env bash
# Import time against scene size: generates Collada trees (and one 100,000-deep chain) with
# make_large_scene.py, times the native importer alone, then whole loads in import_bench.
# Run after a build:  bench/import_scale.sh [SIZES...]   (default 25000 50000 100000 200000)
set -euo pipefail
repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bin="$repo/build/bin"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(25000 50000 100000 200000)
files=()
for n in "${sizes[@]}"; do
  python3 "$repo/bench/make_large_scene.py" --nodes "$n" "$work/tree_$n.dae"
  files+=("$work/tree_$n.dae")
done
python3 "$repo/bench/make_large_scene.py" --nodes 100000 --shape chain "$work/chain_100000.dae"
files+=("$work/chain_100000.dae")
echo "native importer alone (Assimp's read and the answer):"
for f in "${files[@]}"; do
  start=$(date +%s%N)
  "$bin/sceneimport" "$f" >/dev/null
  printf '  %-20s %6d ms  (%s bytes of file)\n' "$(basename "$f")" "$(( ($(date +%s%N) - start) / 1000000 ))" \
    "$(stat -c %s "$f")"
done
echo "whole load in scenehost's code, under Wine:"
args=()
for f in "${files[@]}"; do args+=("Z:${f//\//\\}"); done
cd "$bin" && "$repo/tools/wine-run" ./import_bench.exe "${args[@]}"
