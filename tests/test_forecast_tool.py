#!/usr/bin/python3
"""vanemark-track --grib on real forecasts from Debian's packages, judged by
readers we did not write:

- the components at each grid point from GDAL's GRIB driver
  (forecast_reference.py, which turns grid-relative ones with OSR);
- each arrow's middle and axis from GeographicLib's Python geodesics;
- the written files by GDAL's OGR drivers, GEOS (through shapely) for the
  polygons' validity, and gpsbabel for the track files.

    test_forecast_tool.py VANEMARK_TRACK FORECASTS SOURCE_DIR GPSBABEL
"""
import json
import math
import os
import re
import subprocess
import sys
import tempfile

from geographiclib.geodesic import Geodesic
from osgeo import ogr
from shapely.geometry import shape

ogr.UseExceptions()
tool, forecasts, source, gpsbabel = sys.argv[1:5]
work = tempfile.mkdtemp()
failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
        print("FAIL:", message)


def run(*args):
    return subprocess.run([tool, *args], capture_output=True, text=True)


def reference(name, level, time, axes):
    """GDAL's points: {(lat, lon) rounded: (east, north)}."""
    out = subprocess.run(["/usr/bin/python3", os.path.join(source, "tests", "forecast_reference.py"),
                          os.path.join(forecasts, name), "UGRD", "VGRD", level, str(time), axes, "1"],
                         capture_output=True, text=True, check=True).stdout
    points = {}
    for line in out.splitlines():
        lat, lon, _, _, east, north = map(float, line.split())
        points[(round(lat, 3), round((lon + 180) % 360 - 180, 3))] = (east, north)
    return points


def angle_difference(a, b):
    return abs((a - b + 180) % 360 - 180)


# 1. Tangent Lambert, components along the grid (eta.grb): every arrow over
#    its point, pointing and sized as GDAL's components say.
ETA_TIME = 1102593600  # 2004-12-09 12:00 UTC
want = reference("eta.grb", "10-HTGL", ETA_TIME, "grid")
out = os.path.join(work, "eta.geojson")
r = run("--grib", os.path.join(forecasts, "eta.grb"), "--spacing", "0", "--scale", "10m/s=20km", "-o", out)
check(r.returncode == 0, f"eta.grb: exit {r.returncode}: {r.stderr}")
with open(out, encoding="utf-8") as f:
    features = json.load(f)["features"]
drawn = sum(1 for east, north in want.values() if math.hypot(east, north) >= 0.1)
check(len(features) == drawn, f"eta.grb: {len(features)} arrows for {drawn} points that are not calm")
worst = {"middle": 0.0, "direction": 0.0, "speed": 0.0, "length": 0.0}
for feature in features:
    p = feature["properties"]
    # Back from the tip along the arrow's own geodesic, half its length.
    back = Geodesic.WGS84.Direct(p["tip_lat"], p["tip_lon"], p["heading"] + 180, p["length"] / 2)
    key = (round(back["lat2"], 3), round((back["lon2"] + 180) % 360 - 180, 3))
    if key not in want:
        check(False, f"eta.grb: the middle of {p['name']} is on no grid point: {key}")
        continue
    east, north = want[key]
    speed = math.hypot(east, north)
    flow = math.degrees(math.atan2(east, north)) % 360
    # The axis at the point runs where the flow goes.
    worst["direction"] = max(worst["direction"], angle_difference(back["azi2"] + 180, flow))
    worst["speed"] = max(worst["speed"], abs(p["speed"] - speed))
    worst["length"] = max(worst["length"], abs(p["length"] - speed * 2000))
    check(shape(feature["geometry"]).is_valid, f"eta.grb: {p['name']} is not a valid polygon")
    check(p["time"] == "2004-12-09T12:00:00Z", f"eta.grb: time {p['time']}")
print("eta.grb worst:", worst)
check(worst["direction"] < 0.01, f"eta.grb: an arrow points {worst['direction']} degrees off the flow")
check(worst["speed"] < 0.01, f"eta.grb: a speed is {worst['speed']} m/s off")  # written to 2 decimals
check(worst["length"] < 0.5, f"eta.grb: a length is {worst['length']} m off")

# 2. Every time of a forecast: a KML folder each (GDAL's LIBKML driver reads
#    them as layers), and a track file each that gpsbabel reads.
DATA_UV = os.path.join(forecasts, "data_uv.grib")
kml = os.path.join(work, "uv.kml")
r = run("--grib", DATA_UV, "--level", "500hPa", "--bbox", "30,-30,70,40", "-o", kml)
check(r.returncode == 0, f"data_uv.grib KML: exit {r.returncode}: {r.stderr}")
ds = ogr.Open(kml)
layers = [ds.GetLayer(i) for i in range(ds.GetLayerCount())]
names = [layer.GetName() for layer in layers]
check(names == ["2019-05-08 12:00 UTC", "2019-05-08 18:00 UTC", "2019-05-09 00:00 UTC", "2019-05-09 06:00 UTC"],
      f"data_uv.grib KML folders: {names}")
counts = [layer.GetFeatureCount() for layer in layers]
check(all(c > 50 for c in counts), f"data_uv.grib KML arrows a time: {counts}")
r = run("--grib", DATA_UV, "--level", "500hPa", "--bbox", "30,-30,70,40", "-o", os.path.join(work, "uv-{time}.plt"))
check(r.returncode == 0, f"data_uv.grib tracks: exit {r.returncode}: {r.stderr}")
plts = sorted(f for f in os.listdir(work) if f.endswith(".plt"))
check(plts == ["uv-20190508-1200.plt", "uv-20190508-1800.plt", "uv-20190509-0000.plt", "uv-20190509-0600.plt"],
      f"data_uv.grib track files: {plts}")
for plt, count in zip(plts, counts):
    gpx = os.path.join(work, plt + ".gpx")
    subprocess.run([gpsbabel, "-t", "-i", "ozi", "-f", os.path.join(work, plt), "-o", "gpx", "-F", gpx], check=True)
    with open(gpx, encoding="utf-8") as f:
        text = f.read()
    check(text.count("<trkseg>") == count and text.count("<trkpt ") == 8 * count,
          f"{plt}: {text.count('<trkseg>')} segments, {text.count('<trkpt ')} points for {count} arrows")

# --list: what the file holds, and nothing written.
r = run("--grib", DATA_UV, "--list")
check(r.returncode == 0, f"--list: exit {r.returncode}: {r.stderr}")
rows = r.stdout.splitlines()
check(rows[0].split() == ["field", "level", "grid", "points", "times"], f"--list head: {rows[0]!r}")
check(rows[1].split() == ["u", "500hPa", "regular_ll", "2664", "4", "times,", "2019-05-08", "12:00", "UTC", "to",
                          "2019-05-09", "06:00", "UTC"], f"--list row: {rows[1]!r}")
check(len(rows) == 6 and rows[5] == "Vector fields: u/v.", f"--list: {r.stdout!r}")

# Every time in one GeoJSON file: each arrow's texts are its own and its
# time's, as written (2 decimals for m/s, 1 for knots and degrees).
geojson = os.path.join(work, "uv.geojson")
r = run("--grib", DATA_UV, "--level", "500hPa", "-o", geojson)
check(r.returncode == 0, f"data_uv.grib GeoJSON: exit {r.returncode}: {r.stderr}")
with open(geojson, encoding="utf-8") as f:
    lines = f.read().splitlines()[1:-1]
times = []
for line in lines:
    p = json.loads(line.rstrip(","))["properties"]
    raw = {key: re.search(f'"{key}":([^,]*),', line).group(1)
           for key in ("speed", "speed_kn", "direction_from", "direction_to", "force")}
    shown = f"{p['name']}: {raw}"
    check(re.fullmatch(r"\d+\.\d\d", raw["speed"]) and re.fullmatch(r"\d+\.\d", raw["speed_kn"])
          and re.fullmatch(r"\d+\.\d", raw["direction_from"]) and re.fullmatch(r"\d+\.\d", raw["direction_to"])
          and re.fullmatch(r"\d|1[0-2]", raw["force"]), f"data_uv.grib GeoJSON: {shown}")
    knots, direction, when = re.fullmatch(r"([\d.]+) kn from (\d+)°, (.*) UTC", p["name"]).groups()
    check(abs(p["speed_kn"] - p["speed"] * 3600 / 1852) <= 0.05 + 0.005 * 3600 / 1852
          and abs(float(knots) - p["speed"] * 3600 / 1852) <= 0.5 + 0.005 * 3600 / 1852
          and angle_difference(float(direction), p["direction_from"]) <= 0.55
          and angle_difference(p["direction_to"], p["direction_from"] + 180) <= 0.1,
          f"data_uv.grib GeoJSON: the texts of one arrow disagree: {shown}")
    check(p["time"] == when.replace(" ", "T") + ":00Z", f"data_uv.grib GeoJSON: {p['name']} at {p['time']}")
    if not times or times[-1] != p["time"]:
        times.append(p["time"])
check(times == ["2019-05-08T12:00:00Z", "2019-05-08T18:00:00Z", "2019-05-09T00:00:00Z", "2019-05-09T06:00:00Z"],
      f"data_uv.grib GeoJSON times: {times}")

# The arrows are made on several threads and written in their order: the
# file is the one that one thread writes.
for suffix in ("geojson", "kml"):
    texts = []
    for threads in ("1", "3"):
        out = os.path.join(work, f"threads{threads}.{suffix}")
        r = subprocess.run([tool, "--grib", DATA_UV, "--level", "500hPa", "--spacing", "0", "-o", out],
                           capture_output=True, env={**os.environ, "VANEMARK_THREADS": threads})
        check(r.returncode == 0, f"{threads} threads, {suffix}: exit {r.returncode}: {r.stderr}")
        with open(out, "rb") as f:
            texts.append(f.read())
    check(texts[0] == texts[1], f"data_uv.grib {suffix}: the files from 1 and from 3 threads differ")

# A file whose name is not UTF-8 (Latin-1 here): its name in the files is
# read as Windows-1252, and every file is valid UTF-8.
latin1 = os.path.join(work.encode(), b"caf\xe9.grib")
with open(DATA_UV, "rb") as f, open(latin1, "wb") as g:
    g.write(f.read())
for suffix in ("kml", "geojson"):
    out = os.path.join(work, f"latin1.{suffix}")
    r = subprocess.run([tool, b"--grib", latin1, "--level", "500hPa", "-o", out], capture_output=True, timeout=60)
    check(r.returncode == 0, f"caf\\xe9.grib to {suffix}: exit {r.returncode}: {r.stderr}")
    with open(out, "rb") as f:
        text = f.read()
    try:
        check("café.grib" in text.decode("utf-8"), f"caf\\xe9.grib to {suffix}: no café.grib in the file")
    except UnicodeDecodeError as e:
        check(False, f"caf\\xe9.grib to {suffix}: not UTF-8: {e}")
os.remove(latin1)

# 3. What cannot be drawn is refused, and nothing is written: the file that
#    was there stays as it was.
truncated = os.path.join(work, "cut.grb")
with open(os.path.join(forecasts, "eta.grb"), "rb") as f, open(truncated, "wb") as g:
    g.write(f.read()[:30000])
kept = os.path.join(work, "kept.kml")
before = set(os.listdir(work)) | {"kept.kml"}
for args, message in [
    (["--grib", os.path.join(forecasts, "CMC_reg_WIND_ISBL_300_ps60km_2010052400_P012.grib")],
     "holds no vector field. It holds ws (300hPa)"),
    (["--grib", truncated], "is cut short"),
    (["--grib", DATA_UV, "--level", "500hPa", "--scale", "1m/s=100km"], "and at most 1000 km are drawn"),
    (["--grib", DATA_UV, "--level", "850hPa"], "has no u/v at 850hPa"),
]:
    with open(kept, "w") as f:
        f.write("as it was")
    r = run(*args, "-o", kept)
    check(r.returncode == 1, f"{args}: exit {r.returncode}")
    check(message in r.stderr, f"{args}: said {r.stderr!r}, not {message!r}")
    with open(kept) as f:
        check(f.read() == "as it was", f"{args}: the file there was replaced")
    check(set(os.listdir(work)) == before, f"{args}: files left behind: {set(os.listdir(work)) - before}")

if failures:
    sys.exit(f"{len(failures)} failures")
print("ok")
