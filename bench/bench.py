#!/usr/bin/python3
"""Times dumol-batch against the plain copy it has to keep up with.

For each size it writes a synthetic drawing (make_drawing.py) into a fresh
temporary folder, then runs, alternating and several times each:
  - dumol-batch converting the drawing   vs  cp of the same file into the same folder
    (and, for reference, cp followed by a sync of the copy);
  - dumol-batch --list-layers            vs  cat FILE > /dev/null;
and prints medians, the ratios, MB/s and each command's peak resident memory
(from /usr/bin/time). --sparse-sizes adds drawings in which only one entity
in 1000 is TEXT (make_drawing.py --sparse-text): nearly all of such a
drawing is copied as it stands. On a smaller drawing it also times the conversion
written with ezdxf (ezdxf_convert.py). The drawings are deleted at the end.

    bench.py --batch build/bench/batch/dumol-batch [--sizes 500,50] [--sparse-sizes 300]
             [--runs 5] [--peer-size 20] [--peer-runs 3] [--dir /var/tmp]
"""

import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import make_drawing  # noqa: E402

# The request every timed conversion makes: the generator's chosen layer,
# a move in both directions and a doubled height.
CONVERT_OPTIONS = ["--layer", make_drawing.CHOSEN_LAYER, "--move-x", "10", "--move-y", "-5", "--height", "2"]
# Every text of every kind on every layer, as it is, and the same with a
# content edit: a literal found in many of make_drawing's words and a regular
# expression on the numbers of the others.
ALL_TEXTS_OPTIONS = ["--entity-types", "TEXT,MTEXT,ATTRIB"]
REPLACE_OPTIONS = ALL_TEXTS_OPTIONS + ["--replace", "室", "部屋", "--replace-regex", "([0-9]+)", "<$1>"]
PEER_PYTHON = "/usr/bin/python3"  # Debian's, which python3-ezdxf installs into


class Run:
    def __init__(self, seconds, peak_kb):
        self.seconds = seconds
        self.peak_kb = peak_kb


def timed(command, stdout=subprocess.DEVNULL):
    """Runs `command` and gives its wall time and peak resident memory. The
    memory comes from /usr/bin/time: a child's own getrusage figure would
    start from the size of this Python process, which it was forked from."""
    with tempfile.NamedTemporaryFile("r") as report:
        start = time.perf_counter()
        result = subprocess.run(["/usr/bin/time", "-o", report.name, "-f", "%M", *command],
                                stdout=stdout, stderr=subprocess.PIPE)
        seconds = time.perf_counter() - start
        if result.returncode != 0:
            sys.exit(f"failed ({result.returncode}): {' '.join(command)}\n{result.stderr.decode(errors='replace')}")
        peak_kb = int(report.read().split()[-1])
    return Run(seconds, peak_kb)


def remove(path):
    if os.path.exists(path):
        os.remove(path)


def alternate(runs, commands, before_each=lambda: None):
    """Times each command `runs` times, turning their order round every
    round so that none always runs on a cache another just warmed."""
    results = [[] for _ in commands]
    for round_number in range(runs):
        shift = round_number % len(commands)
        for which in list(range(len(commands)))[shift:] + list(range(len(commands)))[:shift]:
            before_each()
            results[which].append(timed(commands[which]))
    return results


def median(runs):
    return statistics.median(r.seconds for r in runs)


def peak_mb(runs):
    return max(r.peak_kb for r in runs) / 1024


def row(name, runs, size_mb, base=None):
    seconds = median(runs)
    ratio = f"{seconds / median(base):6.2f}x" if base else "       "
    spread = f"{min(r.seconds for r in runs):.3f}-{max(r.seconds for r in runs):.3f}"
    return f"  {name:<28} {seconds:8.3f} s  ({spread:>13})  {ratio}  {size_mb / seconds:8.0f} MB/s  {peak_mb(runs):7.1f} MB"


def header():
    return f"  {'command':<28} {'median':>10}  {'(min-max)':>15}  {'ratio':>7}  {'throughput':>13}  {'peak RSS':>10}"


def bench_size(batch, folder, size_mb, runs, sparse_text=False):
    drawing = os.path.join(folder, f"drawing-{size_mb:g}MB.dxf")
    converted = os.path.join(folder, "converted.dxf")
    copied = os.path.join(folder, "copied.dxf")
    make_drawing.write_drawing(drawing, int(size_mb * 1e6), sparse_text=sparse_text)
    actual_mb = os.path.getsize(drawing) / 1e6
    subprocess.run(["cat", drawing], stdout=subprocess.DEVNULL, check=True)  # into the page cache

    def clean():
        remove(converted)
        remove(copied)

    # dumol-batch makes its output durable (fsync) before it renames it into
    # place; cp does not. The copy followed by a sync of the copy shows what
    # that costs.
    durable_copy = ["sh", "-c", 'cp "$0" "$1" && sync "$1"', drawing, copied]
    convert, copy, synced = alternate(
        runs, [[batch, *CONVERT_OPTIONS, drawing, converted], ["cp", drawing, copied], durable_copy], clean)
    scan, cat = alternate(runs, [[batch, "--list-layers", drawing], ["cat", drawing]])
    every_text, replacing = alternate(
        runs, [[batch, *ALL_TEXTS_OPTIONS, drawing, converted], [batch, *REPLACE_OPTIONS, drawing, converted]], clean)
    clean()
    remove(drawing)
    kind = ", TEXT one entity in 1000" if sparse_text else ""
    print(f"\n{actual_mb:.0f} MB drawing{kind}, {runs} runs each, medians:")
    print(header())
    print(row("dumol-batch (convert)", convert, actual_mb, copy))
    print(row("cp", copy, actual_mb))
    print(row("cp, then sync of the copy", synced, actual_mb, copy))
    print(row("dumol-batch --list-layers", scan, actual_mb, cat))
    print(row("cat > /dev/null", cat, actual_mb))
    print(row("dumol-batch, every text", every_text, actual_mb))
    print(row("  the same, replacing", replacing, actual_mb, every_text))
    return (median(convert) / median(copy), median(convert) / median(synced), median(scan) / median(cat),
            peak_mb(convert + scan))


def bench_peer(batch, folder, size_mb, runs, peer_runs):
    drawing = os.path.join(folder, f"drawing-{size_mb:g}MB.dxf")
    converted = os.path.join(folder, "converted.dxf")
    by_peer = os.path.join(folder, "by-ezdxf.dxf")
    make_drawing.write_drawing(drawing, int(size_mb * 1e6))
    actual_mb = os.path.getsize(drawing) / 1e6
    ours = []
    for _ in range(runs):
        remove(converted)
        ours.append(timed([batch, *CONVERT_OPTIONS, drawing, converted]))
    peer_script = os.path.join(HERE, "ezdxf_convert.py")
    layer, move_x, move_y, factor = CONVERT_OPTIONS[1::2]
    theirs = [timed([PEER_PYTHON, peer_script, drawing, by_peer, layer, move_x, move_y, factor])
              for _ in range(peer_runs)]
    for path in (drawing, converted, by_peer):
        remove(path)
    print(f"\n{actual_mb:.0f} MB drawing, the same conversion with python3-ezdxf, medians:")
    print(header())
    print(row("python3 ezdxf_convert.py", theirs, actual_mb))
    print(row("dumol-batch (convert)", ours, actual_mb))
    speedup = median(theirs) / median(ours)
    print(f"  dumol-batch is {speedup:.0f}x faster")
    return speedup


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--batch", required=True, help="the dumol-batch to time")
    parser.add_argument("--sizes", default="500,50", help="drawing sizes in MB, comma-separated")
    parser.add_argument("--sparse-sizes", default="",
                        help="sizes in MB of drawings with sparse text (one TEXT in 1000 entities), comma-separated")
    parser.add_argument("--runs", type=int, default=5, help="timed runs of each command")
    parser.add_argument("--peer-size", type=float, default=20, help="drawing size for the ezdxf comparison; 0 skips it")
    parser.add_argument("--peer-runs", type=int, default=3, help="timed runs of the ezdxf script")
    parser.add_argument("--dir", default=None, help="where the temporary folder goes (default: the system's)")
    args = parser.parse_args()
    batch = os.path.abspath(args.batch)
    sizes = [(float(s), False) for s in args.sizes.split(",") if s]
    sizes += [(float(s), True) for s in args.sparse_sizes.split(",") if s]

    load = os.getloadavg()[0]
    print(f"dumol-batch: {batch}")
    print(f"load average at start: {load:.2f} on {os.cpu_count()} cores"
          + ("  (a busy machine: timings will be noisy)" if load > 0.5 else ""))
    folder = tempfile.mkdtemp(prefix="dumol-bench-", dir=args.dir)
    try:
        summary = [(f"{size:g} MB{' sparse text' if sparse else ''}", *bench_size(batch, folder, size, args.runs, sparse))
                   for size, sparse in sizes]
        speedup = None
        if args.peer_size > 0:
            speedup = bench_peer(batch, folder, args.peer_size, args.runs, args.peer_runs)
    finally:
        shutil.rmtree(folder, ignore_errors=True)

    print("\nSummary (targets: convert <= 2x cp, scan <= 1.5x cat, peak RSS < 32 MB, >= 100x ezdxf):")
    for size, convert_ratio, durable_ratio, scan_ratio, peak in summary:
        print(f"  {size}: convert/cp {convert_ratio:.2f}x (convert/(cp + sync) {durable_ratio:.2f}x), "
              f"scan/cat {scan_ratio:.2f}x, peak RSS {peak:.1f} MB")
    if speedup is not None:
        print(f"  {args.peer_size:g} MB: {speedup:.0f}x faster than ezdxf")
    print(f"load average at end: {os.getloadavg()[0]:.2f}")


if __name__ == "__main__":
    main()
