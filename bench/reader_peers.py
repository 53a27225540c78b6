#!/usr/bin/python3
"""The result-page readers beside lxml on the same real pages.

For every real result page of the shared fixture folder, runs the organic reader of its engine
(the "BM_RealPage/<file>/Organic" benchmarks of zv_engines_bench), the whole reading of a lookup
("BM_RealPage/<file>/ResultPage": the older reader, the readers of today's layouts, the page
status) and lxml (Debian's python3-lxml: the page parsed from its bytes, then the XPath of the
engine's organic result links) one right after the other, page by page, and prints the times
(median CPU time per page) and the ratios of lxml to each.

    bench/reader_peers.py BUILD_DIR [FIXTURE_FOLDER]
"""

import json
import os
import statistics
import subprocess
import sys
import time

import lxml.html

# The organic result links of each engine's layouts, as a scraper would select them.
XPATHS = {
    "google": "//h3[contains(@class,'r')]/a | //h2[contains(@class,'r')]/a"
    " | //a[h3]",
    "yahoo": "//div[contains(@class,'res')]//h3/a | //div[contains(@class,'algo')]//h3/a"
    " | //ol//li//h3/a",
    "bing": "//li[contains(@class,'b_algo')]//h2/a | //div[@class='sb_tlst']/h3/a"
    " | //li//h3/a | //item/link",
}


def engine_of(name):
    for engine in XPATHS:
        if name.startswith(engine):
            return engine
    return None


def lxml_time(path, xpath, repetitions=30):
    """Median CPU seconds of parsing the page and running the XPath, and the number of links."""
    with open(path, "rb") as page:
        data = page.read()
    times = []
    found = 0
    for _ in range(repetitions):
        start = time.process_time()
        tree = lxml.html.fromstring(data)
        found = len(tree.xpath(xpath))
        times.append(time.process_time() - start)
    return statistics.median(times), found


def reader_times(build_dir, folder, name):
    """Median CPU seconds and items of the "Organic" and "ResultPage" benchmarks of one page,
    keyed by the reader."""
    program = os.path.join(build_dir, "bin", "zv_engines_bench")
    env = dict(os.environ, ZV_SHARED_FIXTURES=folder)
    pattern = name.replace(".", "[.]") + "/(Organic|ResultPage)$"
    output = subprocess.run(
        [program, "--benchmark_filter=" + pattern, "--benchmark_format=json",
         "--benchmark_repetitions=3", "--benchmark_min_time=0.2",
         "--benchmark_report_aggregates_only=true"],
        env=env, check=True, capture_output=True, text=True).stdout
    times = {}
    for run in json.loads(output)["benchmarks"]:
        if run.get("aggregate_name") != "median":
            continue
        reader = run["run_name"].split("/")[2]
        scale = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}[run["time_unit"]]
        times[reader] = (run["cpu_time"] * scale, int(run.get("items", 0)))
    return times


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    build_dir = sys.argv[1]
    here = os.path.dirname(os.path.abspath(__file__))
    folder = sys.argv[2] if len(sys.argv) > 2 else os.environ.get(
        "ZV_SHARED_FIXTURES", os.path.join(here, "..", "..", "shared", "fixtures", "real"))
    if not os.path.isdir(folder):
        sys.exit("reader_peers: no fixture folder at " + folder)
    names = sorted(name for name in os.listdir(folder) if engine_of(name))
    print(f"{'page':52} {'organic':>8} {'lookup':>8} {'lxml':>8} {'ratio':>6} {'ratio':>6}"
          "  results")
    print(f"{'':52} {'ms':>8} {'ms':>8} {'ms':>8} {'org.':>6} {'look.':>6}"
          "  org./look./lxml")
    # Each page's readers and lxml one right after the other, so that both meet the same load.
    for name in names:
        readers = reader_times(build_dir, folder, name)
        organic_seconds, organic_results = readers["Organic"]
        lookup_seconds, lookup_results = readers["ResultPage"]
        peer_seconds, links = lxml_time(os.path.join(folder, name), XPATHS[engine_of(name)])
        print(f"{name:52} {organic_seconds * 1e3:8.3f} {lookup_seconds * 1e3:8.3f} "
              f"{peer_seconds * 1e3:8.3f} {peer_seconds / organic_seconds:6.1f} "
              f"{peer_seconds / lookup_seconds:6.1f}  "
              f"{organic_results}/{lookup_results}/{links}", flush=True)

if __name__ == "__main__":
    main()
