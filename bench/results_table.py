#!/usr/bin/env python3
"""Turns Google Benchmark JSON files into the Markdown table of bench/RESULTS.md:
each benchmark's median time, its `ratio` and its other user counters, and the
machine it ran on."""
import json
import os
import sys

STANDARD = {"name", "run_name", "run_type", "repetitions", "repetition_index", "threads", "iterations",
            "real_time", "cpu_time", "time_unit", "aggregate_name", "aggregate_unit", "family_index",
            "per_family_instance_index", "error_occurred", "error_message", "label"}


def cpu_model():
    try:
        with open("/proc/cpuinfo") as info:
            for line in info:
                if line.startswith("model name"):
                    return line.split(":", 1)[1].strip()
    except OSError:
        pass
    return "unknown"


def counters(run):
    return {key: value for key, value in run.items() if key not in STANDARD and isinstance(value, (int, float))}


def number(value):
    return f"{value:.3g}" if abs(value) < 1000 else f"{value:.0f}"


def main(paths):
    rows = []
    for path in paths:
        with open(path) as handle:
            report = json.load(handle)
        program = os.path.basename(path).removesuffix(".json")
        for run in report.get("benchmarks", []):
            if run.get("error_occurred"):
                rows.append((program, run["name"], "skipped: " + run.get("error_message", ""), "", ""))
                continue
            if run.get("run_type") == "aggregate" and run.get("aggregate_name") != "median":
                continue
            values = counters(run)
            ratio = values.pop("ratio", None)
            time = f"{number(run['real_time'])} {run['time_unit']}"
            extra = ", ".join(f"{key}={number(value)}" for key, value in sorted(values.items()))
            rows.append((program, run.get("run_name", run["name"]), time,
                         "" if ratio is None else f"{ratio:.2f}", extra))
    print("# Benchmark results\n")
    print(f"Machine: {cpu_model()}, {os.cpu_count()} cores, load {' '.join(f'{x:.2f}' for x in os.getloadavg())}\n")
    print("| program | benchmark | time (median) | ratio | other counters |")
    print("|---|---|---|---|---|")
    for row in rows:
        print("| " + " | ".join(row) + " |")


if __name__ == "__main__":
    main(sys.argv[1:])
