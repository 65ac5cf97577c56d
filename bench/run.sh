#!/usr/bin/env bash
# Builds dumol-batch optimised and times it against cp, cat and ezdxf on
# synthetic drawings (bench/bench.py; its options are passed on, see --help).
#   bash bench/run.sh                                  # 500 MB and 50 MB, ezdxf on 20 MB
#   bash bench/run.sh --sizes 5 --runs 1 --peer-size 0 # a quick smoke run
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh python3-ezdxf time
cmake --preset bench >/dev/null
cmake --build --preset bench --target dumol-batch >/dev/null
exec /usr/bin/python3 bench/bench.py --batch build/bench/batch/dumol-batch "$@"
