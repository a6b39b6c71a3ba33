#!/usr/bin/env python3
# SPDX-License-Identifier: Apache-2.0
"""The benchmark run's report: its figures as JSON and one chart.

    bench_report.py DIR [--compare OLD.json]
        DIR/raw.json (the benchmark program's own JSON) becomes
        DIR/figures.json and DIR/chart.svg; with --compare, the figures of
        OLD.json (a raw.json or a figures.json of an earlier run) are set
        beside this run's, also written to DIR/compare.txt.
    bench_report.py --compare OLD.json NEW.json
        only the comparison of two runs, on standard output.

The chart has two panels: every figure as a share of its goal (at or below
1 meets it: a time ratio over its goal ratio, a count over its goal, the
goal rate over the measured rate), and the SMS list's parse time and heap
against the message count. It is drawn by gnuplot (scripts/setup.sh
installs it).
"""
import json
import os
import subprocess
import sys


def _name(b):
    label = b.get("label", "")
    return b["name"] + (" " + label if label else "")


def figures_of_raw(raw):
    """The figures of one run from the benchmark program's JSON."""
    figures, sms, parses = [], [], []
    for b in raw.get("benchmarks", []):
        if b.get("run_type") == "aggregate" or b.get("error_occurred"):
            continue
        name = _name(b)
        if "ratio" in b and "goal" in b:
            figures.append({"name": name, "kind": "ratio", "value": b["ratio"],
                            "goal": b["goal"], "share": b["ratio"] / b["goal"],
                            "us": b.get("us"), "floor_us": b.get("floor_us")})
        elif "records_per_s" in b and "goal" in b:
            rate = b["records_per_s"]
            figures.append({"name": name, "kind": "rate", "value": rate,
                            "goal": b["goal"], "share": b["goal"] / rate if rate else 0,
                            "floor_per_s": b.get("floor_per_s")})
        elif "parses" in b and "goal" in b:
            parses.append((name, b["parses"], b["goal"]))
        if b["name"].startswith("BM_SmsListParse/") and "messages" in b:
            scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[b.get("time_unit", "ns")]
            sms.append({"messages": int(b["messages"]), "ms": b["real_time"] * scale,
                        "peak_mb": b.get("peak_heap_bytes", 0) / 1e6,
                        "list_mb": b.get("list_heap_bytes", 0) / 1e6})
    if parses:
        worst = max(parses, key=lambda p: p[1] / p[2])
        figures.append({"name": "BM_ParsesPerExchange (worst of %d: %s)" % (len(parses), worst[0]),
                        "kind": "count", "value": worst[1], "goal": worst[2],
                        "share": worst[1] / worst[2]})
    sms.sort(key=lambda r: r["messages"])
    return {"context": raw.get("context", {}), "figures": figures, "sms_list": sms}


def load(path):
    with open(path) as f:
        data = json.load(f)
    return figures_of_raw(data) if "benchmarks" in data else data


def short(name):
    """A figure's name as the chart shows it."""
    name = name.replace("BM_", "").replace("/manual_time", "")
    for cut in ("/iterations:", " (worst"):
        if cut in name:
            name = name.split(cut)[0]
    if name.startswith("Coder/"):
        name = name.split(" ", 1)[-1]
    return name


def chart(report, directory):
    figs = report["figures"]
    bars = os.path.join(directory, "chart_figures.dat")
    with open(bars, "w") as f:
        for i, fig in enumerate(figs):
            f.write('%d "%s" %.4f\n' % (i, short(fig["name"]), fig["share"]))
    sms = os.path.join(directory, "chart_sms.dat")
    with open(sms, "w") as f:
        for r in report["sms_list"]:
            f.write("%d %.4f %.4f %.4f\n" % (r["messages"], r["ms"], r["peak_mb"], r["list_mb"]))
    top = max([1.2] + [fig["share"] * 1.1 for fig in figs])
    script = """
set terminal svg size 1400,680 dynamic font "sans,11" background rgb "white" noenhanced
set output "{out}"
set multiplot title "Benchmark run of {title}"
set size 0.66,0.95; set origin 0,0
set title "Every figure as a share of its goal (at or below 1 meets it)"
set style fill solid 0.7 border -1
set boxwidth 0.7
set yrange [0:{top}]
set xrange [-0.7:{n}-0.3]
set xtics rotate by -50 left font "sans,9" nomirror
set grid ytics
unset key
plot "{bars}" using 1:3:xtic(2) with boxes lc rgb "#4a7fb5", \\
     "" using 1:3:(sprintf("%.2f", $3)) with labels offset 0,0.6 font "sans,8", \\
     1 with lines lw 2 dt 2 lc rgb "#c0392b"
set size 0.34,0.95; set origin 0.66,0
set title "SMS list: parse time and heap against the message count"
set autoscale
set xtics norotate font "sans,10" mirror
set xlabel "messages"
set ylabel "ms per list"
set y2label "MB of heap"
set y2tics
set ytics nomirror
set key top left
plot "{sms}" using 1:2 with linespoints lw 2 title "parse time (ms)", \\
     "" using 1:3 axes x1y2 with linespoints lw 2 title "peak heap (MB)", \\
     "" using 1:4 axes x1y2 with linespoints lw 2 title "list held (MB)"
unset multiplot
""".format(out=os.path.join(directory, "chart.svg"), bars=bars, sms=sms, top=top,
           n=len(figs), title=report["context"].get("date", "benchmark run"))
    subprocess.run(["gnuplot"], input=script, text=True, check=True)
    os.remove(bars)
    os.remove(sms)


def compare(old, new):
    lines = ["%-62s %12s %12s %8s %8s" % ("figure", "old", "new", "goal", "change")]
    before = {f["name"]: f for f in old["figures"]}
    for f in new["figures"]:
        o = before.get(f["name"])
        old_value = "%.3f" % o["value"] if o else "-"
        change = ("%+.1f%%" % (100 * (f["value"] / o["value"] - 1))) if o and o["value"] else "-"
        lines.append("%-62s %12s %12.3f %8g %8s" % (f["name"][:62], old_value, f["value"],
                                                   f["goal"], change))
    return "\n".join(lines) + "\n"


def main(argv):
    if len(argv) == 3 and argv[0] == "--compare":
        sys.stdout.write(compare(load(argv[1]), load(argv[2])))
        return 0
    if not argv or argv[0].startswith("-"):
        sys.stderr.write(__doc__)
        return 2
    directory = argv[0]
    report = load(os.path.join(directory, "raw.json"))
    with open(os.path.join(directory, "figures.json"), "w") as f:
        json.dump(report, f, indent=1)
    chart(report, directory)
    print("report: %s/figures.json, %s/chart.svg" % (directory, directory))
    if len(argv) == 3 and argv[1] == "--compare":
        text = compare(load(argv[2]), report)
        with open(os.path.join(directory, "compare.txt"), "w") as f:
            f.write(text)
        sys.stdout.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
