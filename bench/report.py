#!/usr/bin/env python3
# SPDX-License-Identifier: BSD-3-Clause
"""Runs the Tapomat benchmarks and prints each figure next to its floor.

There is one executable per keyboard build; it measures the keyboard (<build>/...) and the
floors built from the same build's form (floor_<build>/...).
Every executable writes Google Benchmark JSON (--benchmark_out); this script runs them,
reads the medians of the repetitions (of several runs, the fastest) and prints: figure,
value, floor, ratio, target, pass/miss.
The first construction in a process ("cold") is measured at start-up by a process of its
own (--tapomat_cold=NAME), several times; the table shows the median.
"""
import argparse
import json
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile

UNIT = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}


def run_json(cmd, out, env=None):
    done = subprocess.run(cmd + ["--benchmark_out=" + out, "--benchmark_out_format=json"],
                          stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, env=env)
    if done.returncode != 0:
        sys.stderr.write(done.stdout)
        raise SystemExit(f"{cmd[0]} failed with exit code {done.returncode}")
    with open(out) as f:
        return json.load(f)["benchmarks"]


def base_name(entry):
    """The registered name, without the suffixes Google Benchmark adds (/min_time:0.300,
    /iterations:1, /repeats:1, /manual_time)."""
    parts = entry.get("run_name", entry["name"]).split("/")
    while parts and (parts[-1] == "manual_time" or ":" in parts[-1]):
        parts.pop()
    return "/".join(parts)


def medians(entries):
    """Median real time (seconds) per benchmark, with its counters."""
    found = {}
    for e in entries:
        if e.get("error_occurred"):
            continue
        if e.get("run_type") == "aggregate" and e.get("aggregate_name") != "median":
            continue
        key = base_name(e)
        if e.get("run_type") == "iteration" and key in found:
            continue  # prefer the median aggregate
        found[key] = {
            "seconds": e["real_time"] * UNIT[e.get("time_unit", "ns")],
            "counters": {k: v for k, v in e.items() if k.endswith(("_kib", "_ms"))},
        }
    return found


def cold(exe, name, runs, outdir):
    times, first, second = [], [], []
    for i in range(runs):
        out = os.path.join(outdir, f"{name}-cold-{i}.json")
        entries = run_json([exe, "--tapomat_cold=" + name,
                            "--benchmark_filter=^" + re.escape(name) + "/construct/cold"], out)
        m = medians(entries)[f"{name}/construct/cold"]
        times.append(m["seconds"])
        first.append(m["counters"]["first_kib"])
        second.append(m["counters"]["second_kib"])
    return {
        f"{name}/construct/cold": statistics.median(times),
        f"{name}/memory/first": statistics.median(first),
        f"{name}/memory/second": statistics.median(second),
    }


def inputcontext(exe, linked, plugin_dir, runs, min_time, outdir):
    """The plugin (bench_inputcontext with QT_IM_MODULE=tapomat) against libTapomat linked by
    the host, each in processes of its own: the first click's figures are medians over the
    processes, the warm one the fastest median; memory is what each adds to the same
    application without any input method."""
    plain = {k: v for k, v in os.environ.items() if k != "QT_IM_MODULE"}
    kinds = {
        # The machine's own keyboard would keep the plugin's away.
        "plugin": ([exe], dict(plain, QT_IM_MODULE="tapomat", QT_PLUGIN_PATH=plugin_dir,
                               TAPOMAT_HARDWARE_KEYBOARD="ignore"), "im_tapomat"),
        "linked": ([linked], plain, "linked"),
        "none": ([exe], plain, "im_none"),
    }
    found = {}
    for i in range(runs):
        for kind, (cmd, env, name) in kinds.items():
            out = os.path.join(outdir, f"inputcontext-{kind}-{i}.json")
            m = medians(run_json(cmd + ["--benchmark_min_time=" + min_time], out, env))
            for figure in ("show/cold", "show/warm"):
                if f"{name}/{figure}" in m:
                    found.setdefault(f"{kind}/{figure}", []).append(m[f"{name}/{figure}"]["seconds"])
            found.setdefault(f"{kind}/memory", []).append(
                m[f"{name}/memory"]["counters"]["resident_kib"])
    values = {
        "inputcontext/plugin/show/cold": statistics.median(found["plugin/show/cold"]),
        "inputcontext/linked/show/cold": statistics.median(found["linked/show/cold"]),
        "inputcontext/plugin/show/warm": min(found["plugin/show/warm"]),
        "inputcontext/linked/show/warm": min(found["linked/show/warm"]),
    }
    none = statistics.median(found["none/memory"])
    for kind in ("plugin", "linked"):
        values[f"inputcontext/{kind}/memory"] = statistics.median(found[f"{kind}/memory"]) - none
    return values


def stripped_size(lib, strip, outdir):
    copy = os.path.join(outdir, os.path.basename(lib) + ".stripped")
    shutil.copyfile(lib, copy)
    subprocess.run([strip, "--strip-all", copy], check=True)
    return os.path.getsize(copy)


def fmt_time(s):
    if s >= 1e-3:
        return f"{s * 1e3:.2f} ms"
    return f"{s * 1e6:.2f} us"


def main():
    p = argparse.ArgumentParser(description=__doc__)
    p.add_argument("--library", required=True)
    p.add_argument("--demo")
    p.add_argument("--libtapomat", required=True)
    p.add_argument("--strip", default="strip")
    p.add_argument("--inputcontext", help="bench_inputcontext")
    p.add_argument("--inputcontext-linked", help="bench_inputcontext_linked")
    p.add_argument("--plugin-dir", help="the directory to give QT_PLUGIN_PATH for the plugin")
    p.add_argument("--hotplug", help="bench_hotplug")
    p.add_argument("--umockdev-wrapper", default="umockdev-wrapper",
                   help="what runs bench_hotplug under umockdev's preload")
    p.add_argument("--out", default=tempfile.mkdtemp(prefix="tapomat-bench-"))
    p.add_argument("--cold-runs", type=int, default=7)
    p.add_argument("--repetitions", type=int, default=5)
    p.add_argument("--runs", type=int, default=2,
                   help="runs of each executable; the fastest median of each figure counts")
    p.add_argument("--min-time", default="0.05",
                   help="seconds of timed work per repetition (--benchmark_min_time)")
    p.add_argument("--cpu", type=int, default=None, help="CPU to pin every run to")
    p.add_argument("--construct-only", action="store_true",
                   help="only construction, show and first paint, cold and warm, memory, and "
                        "show to drawn")
    p.add_argument("--show-only", action="store_true",
                   help="only show to drawn of the library's keyboard")
    args = p.parse_args()
    os.makedirs(args.out, exist_ok=True)
    # On a quiet machine, one core for every run (inherited by the children) spares the
    # figures the migrations between cores; on a busy one it is better left to the scheduler.
    if args.cpu is not None and hasattr(os, "sched_setaffinity"):
        os.sched_setaffinity(0, {args.cpu})

    builds = [("library", args.library)] + ([("demo", args.demo)] if args.demo else [])
    if args.show_only:
        builds = builds[:1]
    values = {}
    for name, exe in builds if not args.show_only else []:
        values.update(cold(exe, name, args.cold_runs, args.out))
        values.update(cold(exe, "floor_" + name, args.cold_runs, args.out))
        values.update(cold(exe, f"floor_{name}+form", args.cold_runs, args.out))
        if name == "library":
            values.update(cold(exe, "library+4layouts", args.cold_runs, args.out))
    # Other work on the machine only ever adds time: of several runs, the fastest median counts.
    for run in range(args.runs):
        for _, exe in builds:
            out = os.path.join(args.out, f"{os.path.basename(exe)}-{run}.json")
            only = []
            if args.show_only:
                only = ["--benchmark_filter=^library/show/"]
            elif args.construct_only:
                only = ["--benchmark_filter=/construct/warm|^library/show/"]
            entries = run_json([exe, "--benchmark_min_time=" + args.min_time,
                                f"--benchmark_repetitions={args.repetitions}",
                                "--benchmark_report_aggregates_only=true"] + only, out)
            for k, v in medians(entries).items():
                values[k] = min(values.get(k, v["seconds"]), v["seconds"])
                if "exposed_ms" in v["counters"]:
                    exposed = k.replace("/drawn", "/exposed")
                    seconds = v["counters"]["exposed_ms"] / 1e3
                    values[exposed] = min(values.get(exposed, seconds), seconds)
            # Characters lost or misordered by the rolled-over pairs: the most of any run.
            for e in entries:
                if e.get("aggregate_name", "mean") == "mean" and "lost" in e:
                    k = base_name(e) + "/lost"
                    values[k] = max(values.get(k, 0), e["lost"] + e.get("misordered", 0))
    if args.hotplug and not args.construct_only and not args.show_only:
        # Each figure in a process of its own: umockdev sends every report to each monitor the
        # process ever made, and the heap a memory figure leaves would count for the next.
        hotplug = [args.umockdev_wrapper, args.hotplug]
        for name in ("hotplug/start", "floor_hotplug/start", "hotplug/cycle",
                     "floor_hotplug/cycle", "hotplug/cycle_autoshow",
                     "floor_hotplug/cycle_autoshow"):
            for run in range(args.runs):
                out = os.path.join(args.out, f"{name.replace('/', '-')}-{run}.json")
                m = medians(run_json(hotplug + [f"--benchmark_filter=^{name}(/|$)",
                                                "--benchmark_min_time=" + args.min_time,
                                                f"--benchmark_repetitions={args.repetitions}",
                                                "--benchmark_report_aggregates_only=true"], out))
                values[name] = min(values.get(name, m[name]["seconds"]), m[name]["seconds"])
        for name in ("hotplug/memory", "floor_hotplug/memory"):
            out = os.path.join(args.out, name.replace("/", "-") + ".json")
            m = medians(run_json(hotplug + [f"--benchmark_filter=^{name}(/|$)"], out))
            values[name] = m[name]["counters"]["resident_kib"]
    if not args.construct_only and not args.show_only:
        values["library/size/stripped"] = stripped_size(args.libtapomat, args.strip, args.out)
        if args.inputcontext and args.inputcontext_linked and args.plugin_dir:
            values.update(inputcontext(args.inputcontext, args.inputcontext_linked,
                                       args.plugin_dir, args.cold_runs, args.min_time, args.out))

    rows = []  # (figure, value key, floor key or (key, factor), target ratio, kind)

    def row(label, key, floor, target=None, kind="time"):
        if key in values:
            rows.append((label, key, floor, target, kind))

    for b in [b for b, _ in builds]:
        row(f"{b}: construct + show + first paint, cold", f"{b}/construct/cold",
            f"floor_{b}/construct/cold", 1.15)
        row(f"{b}: construct + show + first paint, warm", f"{b}/construct/warm",
            f"floor_{b}/construct/warm", 1.25)
    row("library, layouts us de fr ua: construct + show + first paint, cold",
        "library+4layouts/construct/cold", "library/construct/cold")
    row("library: show a hidden keyboard -> its window exposed", "library/show/exposed", None)
    row("library: show a hidden keyboard -> drawn (Wayland: to the compositor's frame)",
        "library/show/drawn", None)
    for b in [b for b, _ in builds]:
        # Where the construction time goes: the plain floor given the form's key properties.
        row(f"  floor_{b} + all the form's key properties, cold", f"floor_{b}+form/construct/cold",
            f"floor_{b}/construct/cold")
        row(f"  {b} vs that, cold", f"{b}/construct/cold", f"floor_{b}+form/construct/cold")
        for extra, what in (("icons", "arrow icons"), ("fonts", "fonts"),
                            ("policies", "size policies"), ("names", "accessible names"),
                            ("locales", "locales"), ("states", "auto-repeat, checkable, enabled"),
                            ("form", "all the form's key properties")):
            row(f"  floor_{b} + {what}, warm", f"floor_{b}+{extra}/construct/warm",
                f"floor_{b}/construct/warm")
        row(f"  {b} vs that, warm", f"{b}/construct/warm", f"floor_{b}+form/construct/warm")
    for b in [b for b, _ in builds]:
        for r, target in (("sink", 2.0), ("lineedit", 1.1)):
            row(f"{b}: tap 'a' -> {r}", f"{b}/tap/plain/{r}", f"floor_{b}/tap/plain/{r}",
                target)
        for r in ("sink", "lineedit"):
            row(f"{b}: Shift, 'a' -> {r} (floor: 2 plain taps)", f"{b}/tap/shift/{r}",
                (f"{b}/tap/plain/{r}", 2.0), 3.0)
        for r in ("sink", "lineedit"):
            row(f"{b}: ' RU ' -> {r} (floor: Caps Lock key)", f"{b}/tap/ru/{r}",
                f"floor_{b}/tap/capslock/{r}")
        for r in ("sink", "lineedit"):
            row(f"{b}: layout key, us de fr ua -> {r} (floor: ' RU ')", f"{b}/tap/layouts4/{r}",
                f"{b}/tap/ru/{r}")
        for r in ("sink", "lineedit"):
            row(f"{b}: auto-repeat cycle 'a' -> {r}", f"{b}/tap/repeat/{r}",
                f"floor_{b}/tap/repeat/{r}")
        for r in ("sink", "lineedit"):
            row(f"{b}: touch tap 'a' -> {r} (floor: pointer tap)", f"{b}/tap/touch/{r}",
                f"{b}/tap/pointer/{r}", 1.5)
        row(f"{b}: 10,000 rolled-over pairs -> sink (floor: 20,000 touch taps)",
            f"{b}/touch/rollover10k", (f"{b}/tap/touch/sink", 2 * 10000))
        row(f"{b}: characters lost or misordered in them", f"{b}/touch/rollover10k/lost", None, 0,
            "count")
        row(f"{b}: relabel 47 keys (Shift toggle)", f"{b}/relabel/shift",
            f"floor_{b}/relabel/shift")
        row(f"{b}: relabel 47 keys + layout + paint", f"{b}/relabel/shift_paint",
            f"floor_{b}/relabel/shift_paint")
        row(f"{b}: Shift toggle vs the same setText calls by hand", f"{b}/relabel/shift",
            f"{b}/relabel/shift_forced")
        row(f"{b}: pass over right labels vs setText by hand", f"{b}/relabel/unchanged",
            f"{b}/relabel/unchanged_forced")
    for b in [b for b, _ in builds]:
        row(f"{b}: resident memory, first keyboard", f"{b}/memory/first",
            f"floor_{b}/memory/first", 1.25, "kib")
        row(f"{b}: resident memory, second keyboard", f"{b}/memory/second",
            f"floor_{b}/memory/second", 1.5, "kib")
    row("plugin: click into a field to keyboard painted, first (floor: linked)",
        "inputcontext/plugin/show/cold", "inputcontext/linked/show/cold", 1.1)
    row("plugin: click into a field to keyboard painted, again (floor: linked)",
        "inputcontext/plugin/show/warm", "inputcontext/linked/show/warm", 1.1)
    row("plugin: resident memory added to the application (floor: linked)",
        "inputcontext/plugin/memory", "inputcontext/linked/memory", 1.1, "kib")
    row("hardware keyboard: plugged in and removed, both seen (floor: a bare udev monitor)",
        "hotplug/cycle", "floor_hotplug/cycle", 1.1)
    row("auto-show: plugged in and removed, keyboard hidden and shown again (floor: the same by "
        "hand)", "hotplug/cycle_autoshow", "floor_hotplug/cycle_autoshow", 1.5)
    row("hardware keyboard: the first object, devices listed (floor: the same udev calls)",
        "hotplug/start", "floor_hotplug/start", 1.25)
    row("hardware keyboard: resident memory after 1,000 cycles", "hotplug/memory",
        "floor_hotplug/memory", None, "kib")
    if "library/size/stripped" in values:
        rows.append(("libTapomat stripped size", "library/size/stripped", None, 300 * 1024,
                     "bytes"))

    def show(v, kind):
        if kind == "time":
            return fmt_time(v)
        if kind == "kib":
            return f"{v:.0f} KiB"
        return f"{v / 1024:.1f} KiB"

    table = []
    for label, key, floor, target, kind in rows:
        v = values[key]
        if kind == "count":
            table.append((label, f"{v:.0f}", "", "", f"= {target}",
                          "pass" if v == target else "MISS"))
            continue
        if kind == "bytes":
            table.append((label, show(v, kind), "", "", f"<= {target // 1024} KiB",
                          "pass" if v <= target else "MISS"))
            continue
        if isinstance(floor, tuple):
            f = values.get(floor[0])
            f = f * floor[1] if f is not None else None
        else:
            f = values.get(floor)
        ratio = v / f if f else None
        verdict = ""
        if target is not None and ratio is not None:
            verdict = "pass" if ratio <= target else "MISS"
        table.append((label, show(v, kind), show(f, kind) if f is not None else "-",
                      f"{ratio:.2f}x" if ratio is not None else "-",
                      f"<= {target}x" if target is not None else "", verdict))

    head = ("figure", "value", "floor", "ratio", "target", "")
    widths = [max(len(r[i]) for r in table + [head]) for i in range(len(head))]
    lines = ["  ".join(c.ljust(w) if i == 0 else c.rjust(w)
                       for i, (c, w) in enumerate(zip(r, widths))).rstrip()
             for r in [head] + table]
    lines.insert(1, "-" * len(lines[0]))
    text = "\n".join(lines)
    print(text)
    with open(os.path.join(args.out, "table.txt"), "w") as f:
        f.write(text + "\n")
    with open(os.path.join(args.out, "summary.json"), "w") as f:
        json.dump(values, f, indent=1, sort_keys=True)
    print(f"\nJSON and table in {args.out}")
    missed = any(r[-1] == "MISS" for r in table)
    return 1 if missed and os.environ.get("TAPOMAT_BENCH_STRICT") else 0


if __name__ == "__main__":
    sys.exit(main())
