#!/usr/bin/env python3
"""A sweep of arrows over the places where straight edges in longitude and
latitude go wrong (the poles, the 180th meridian) and one where they do not
(the equator): every heading in steps of 15 degrees, lengths from 1 m to
1000 km. vanemark-track writes the sweep from one table in each format, and
refuses none of it. Readers we did not write then read it back:

- KML and GeoJSON: GEOS (through shapely) calls every polygon valid, and each
  ring is closed, counter-clockwise, of some area, within -180..180 and
  -90..90; GDAL's ogrinfo reads the positions written.
- GPX: no two points of a segment lie more than 180 degrees of longitude
  apart; segments join where the track crosses the 180th meridian and the
  track closes; GDAL reads the positions written.
- OziExplorer track files: each in its fixed form of eight points, which
  gpsbabel reads.

    test_formats_sweep.py VANEMARK-TRACK OGRINFO GPSBABEL
"""

import json
import os
import re
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

try:
    from shapely.geometry import MultiPolygon, Polygon
    from shapely.validation import explain_validity
except ImportError:
    sys.exit("shapely is missing: install python3-shapely (scripts/setup.sh lists it)")

TIPS = [
    (90, 0), (90, 180), (-90, 0), (-90, -123.4567891),
    (89.9999, 0), (89.99, 180), (-89.99, -180), (-89.999, 45),
    (85, -180), (-85, 180),
    (0, 180), (0, -180), (0, 179.9999), (0, -179.99999), (45, 180),
    (0, 0), (0, 90),
]
HEADINGS = range(0, 360, 15)
LENGTHS = [1, 10, 100, 1000, 10000, 100000, 1000000]
ARROWS = [(tip, heading, length) for tip in TIPS for heading in HEADINGS for length in LENGTHS]

KML = "{http://www.opengis.net/kml/2.2}"
GPX = "{http://www.topografix.com/GPX/1/1}"

failures = []


def fail(arrow, what):
    (lat, lon), heading, length = ARROWS[arrow]
    failures.append(f"tip {lat} {lon}, heading {heading}, length {length} m: {what}")


def run(*command):
    done = subprocess.run(command, capture_output=True, text=True)
    if done.returncode != 0:
        sys.exit(f"{' '.join(command)} exited {done.returncode}: {done.stderr[:2000]}")
    return done.stdout


def twice_area(ring):
    return sum(x1 * y2 - x2 * y1 for (x1, y1), (x2, y2) in zip(ring, ring[1:]))


def check_polygons(arrow, polygons):
    """Each polygon a list of rings of (lon, lat), as written."""
    if not polygons:
        fail(arrow, "no polygon")
        return
    for rings in polygons:
        if len(rings) != 1:
            fail(arrow, f"a polygon of {len(rings)} rings")
        ring = rings[0]
        if ring[0] != ring[-1]:
            fail(arrow, "a ring not closed")
        if not twice_area(ring) > 0:
            fail(arrow, "a ring clockwise or of no area")
        if any(abs(lon) > 180 or abs(lat) > 90 for lon, lat in ring):
            fail(arrow, "a corner out of range")
    geometry = (Polygon(polygons[0][0]) if len(polygons) == 1
                else MultiPolygon([Polygon(rings[0]) for rings in polygons]))
    if not geometry.is_valid:
        fail(arrow, "GEOS: " + explain_validity(geometry))


def wkt_numbers(text):
    return [float(x) for x in re.findall(r"-?[0-9.]+(?:e-?[0-9]+)?", text)]


def gdal_geometries(path, layer=None):
    """The geometry of every feature, in order, as ogrinfo lists it."""
    listing = run(OGRINFO, "-ro", "-q", *(["-al"] if layer is None else []), path, *([layer] if layer else []))
    return re.findall(r"\n  ((?:MULTI)?(?:POLYGON|LINESTRING) [^\n]*)", listing)


def check_gdal(arrow, written, read):
    """Every number of the written positions, as GDAL reads them."""
    numbers = [x for rings in written for ring in rings for point in ring for x in point]
    got = wkt_numbers(read)
    if len(got) != len(numbers) or any(abs(a - b) > 1e-12 for a, b in zip(got, numbers)):
        fail(arrow, f"GDAL reads {read[:200]}, not what is written")


def numbers_of(text):
    return [tuple(float(x) for x in point.split(",")[:2]) for point in text.split()]


def main():
    with tempfile.TemporaryDirectory(prefix="vanemark-sweep-") as work:
        return sweep(work)


def sweep(work):
    table = os.path.join(work, "sweep.csv")
    with open(table, "w") as f:
        f.write("name,lat,lon,heading,length\n")
        for i, ((lat, lon), heading, length) in enumerate(ARROWS):
            f.write(f"{i},{lat},{lon},{heading},{length}\n")
    # Not one refused: run exits with the tool's message otherwise.
    for extension in ("kml", "gpx", "geojson"):
        run(TOOL, "--csv", table, "-o", os.path.join(work, "sweep." + extension))
    os.mkdir(os.path.join(work, "plt"))
    run(TOOL, "--csv", table, "-o", os.path.join(work, "plt", "arrow-{n}.plt"))

    # GeoJSON
    path = os.path.join(work, "sweep.geojson")
    features = json.load(open(path, encoding="utf-8"))["features"]
    read = gdal_geometries(path)
    if len(features) != len(ARROWS) or len(read) != len(ARROWS):
        sys.exit(f"GeoJSON: {len(features)} features written, {len(read)} read, of {len(ARROWS)}")
    for i, feature in enumerate(features):
        geometry = feature["geometry"]
        polygons = geometry["coordinates"] if geometry["type"] == "MultiPolygon" else [geometry["coordinates"]]
        polygons = [[[tuple(point) for point in ring] for ring in rings] for rings in polygons]
        check_polygons(i, polygons)
        check_gdal(i, polygons, read[i])

    # KML
    path = os.path.join(work, "sweep.kml")
    placemarks = ET.parse(path).getroot().iter(KML + "Placemark")
    read = gdal_geometries(path)
    for i, placemark in enumerate(placemarks):
        polygons = [[numbers_of(ring.text) for ring in polygon.iter(KML + "coordinates")]
                    for polygon in placemark.iter(KML + "Polygon")]
        check_polygons(i, polygons)
        if i < len(read):
            check_gdal(i, polygons, read[i])
    if i + 1 != len(ARROWS) or len(read) != len(ARROWS):
        sys.exit(f"KML: {i + 1} placemarks written, {len(read)} read, of {len(ARROWS)}")

    # GPX
    path = os.path.join(work, "sweep.gpx")
    tracks = list(ET.parse(path).getroot().iter(GPX + "trk"))
    read = gdal_geometries(path, "tracks")
    if len(tracks) != len(ARROWS) or len(read) != len(ARROWS):
        sys.exit(f"GPX: {len(tracks)} tracks written, {len(read)} read, of {len(ARROWS)}")
    for i, track in enumerate(tracks):
        segments = [[(float(p.get("lon")), float(p.get("lat"))) for p in segment.iter(GPX + "trkpt")]
                    for segment in track.iter(GPX + "trkseg")]
        for segment in segments:
            if any(abs(b[0] - a[0]) > 180 for a, b in zip(segment, segment[1:])):
                fail(i, "GPX: a jump of more than 180 degrees of longitude")
            if any(abs(lon) > 180 for lon, _ in segment):
                fail(i, "GPX: a longitude out of range")
        # Each segment ends where the next begins (the same point on the
        # other side of the meridian), and the last where the first began.
        for segment, after in zip(segments, segments[1:] + segments[:1]):
            end, start = segment[-1], after[0]
            joined = end == start or (end[1] == start[1] and abs(end[0]) == 180 and start[0] == -end[0])
            if not joined:
                fail(i, f"GPX: a segment ends at {end}, the next begins at {start}")
        check_gdal(i, [segments], read[i])

    # OziExplorer track files
    names = [os.path.join(work, "plt", f"arrow-{i + 1}.plt") for i in range(len(ARROWS))]
    for i, name in enumerate(names):
        lines = open(name, encoding="cp1252", newline="").read().split("\r\n")
        if (len(lines) != 15 or lines[-1] != "" or lines[0] != "OziExplorer Track Point File Version 2.1"
                or lines[5] != "8" or any(len(line.split(",")) != 7 for line in lines[6:14])):
            fail(i, "the track file is not in its form of eight points")
    batch = 400
    for first in range(0, len(names), batch):
        files = [x for name in names[first:first + batch] for x in ("-f", name)]
        back = run(GPSBABEL, "-i", "ozi", *files, "-o", "gpx", "-F", "-")
        points = re.findall(r'<trkpt lat="([-0-9.]+)" lon="([-0-9.]+)"', back)
        written = [tuple(float(x) for x in line.split(",")[:2])
                   for name in names[first:first + batch]
                   for line in open(name, encoding="cp1252", newline="").read().split("\r\n")[6:14]]
        if len(points) != len(written):
            sys.exit(f"gpsbabel reads {len(points)} points of {len(written)}")
        for k, ((lat, lon), (wlat, wlon)) in enumerate(zip(points, written)):
            if abs(float(lat) - wlat) > 1e-9 or abs(float(lon) - wlon) > 1e-9:
                fail(first + k // 8, f"gpsbabel reads {lat} {lon}, written {wlat} {wlon}")

    for line in failures[:40]:
        print("FAIL:", line)
    print(f"{len(ARROWS)} arrows, 4 formats: {len(failures)} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    TOOL, OGRINFO, GPSBABEL = sys.argv[1:4]
    sys.exit(main())
