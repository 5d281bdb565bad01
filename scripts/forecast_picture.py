#!/usr/bin/python3
"""Draws the arrows of a GeoJSON file that vanemark-track wrote from a
forecast (--grib) over the coastlines of their area, as a PNG:

    scripts/forecast_picture.py wind.geojson docs/forecast-wind.png

Each arrow is filled with its own "fill" colour (its Beaufort force), on
land and sea drawn from GSHHS's coarse shorelines as Debian's
python-cartopy-data ships them, read with GDAL's ogr: nothing is
downloaded. The map is in plain longitude and latitude, its width
shortened by the cosine of the middle latitude so that shapes near the
middle look as they do on the ground. A file with several valid times is
drawn at its first unless --time names another ("2011-01-15T12:00:00Z",
as the features' "time" property gives it).

What it needs (python3-matplotlib, python3-gdal, python-cartopy-data:
VANEMARK_PICTURE_PACKAGES in scripts/setup.sh) is installed first when
missing. Nothing else uses these packages; the tests do not.
"""

import argparse
import json
import math
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
COASTLINES = "/usr/share/cartopy/data/shapefiles/gshhs/c/GSHHS_c_L1.shp"


def install_packages():
    """Installs the picture's packages that are missing, as the project's
    other scripts install theirs."""
    subprocess.run(
        ["bash", "-c", 'source "$1" && vanemark_install "${VANEMARK_PICTURE_PACKAGES[@]}"', "bash",
         os.path.join(HERE, "setup.sh")],
        check=True)


def rings_of(geometry):
    """The outer rings of a GeoJSON Polygon or MultiPolygon, as lists of
    (longitude, latitude)."""
    if geometry["type"] == "Polygon":
        return [geometry["coordinates"][0]]
    if geometry["type"] == "MultiPolygon":
        return [polygon[0] for polygon in geometry["coordinates"]]
    return []


def read_arrows(path, time):
    """The features of `path` at the valid time `time` (the first when
    None), and that time."""
    with open(path, encoding="utf-8") as f:
        features = json.load(f)["features"]
    times = sorted({f["properties"].get("time", "") for f in features})
    if not features:
        sys.exit(f"{path}: no arrows to draw")
    if time is None:
        time = times[0]
    elif time not in times:
        sys.exit(f"{path}: no arrows at {time}; its times: {', '.join(times)}")
    return [f for f in features if f["properties"].get("time", "") == time], time


def antimeridian_shift(features):
    """The longitude below which the arrows' points are moved 360 degrees
    east, so that arrows on both sides of the 180th meridian lie together:
    the end of the widest gap between their longitudes, where that gap is
    not the one across 180; else -180, moving none."""
    lons = sorted(p[0] for f in features for ring in rings_of(f["geometry"]) for p in ring)
    widest, end = lons[0] + 360 - lons[-1], -180
    for a, b in zip(lons, lons[1:]):
        if b - a > widest:
            widest, end = b - a, b
    return end


def shifted(ring, below):
    return [(lon + 360 if lon < below else lon, lat) for lon, lat in ring]


def bounds(features, below, margin):
    """West, south, east and north of the arrows (longitudes below `below`
    moved east), widened by `margin` degrees."""
    points = [p for f in features for ring in rings_of(f["geometry"]) for p in shifted(ring, below)]
    lons = [p[0] for p in points]
    lats = [p[1] for p in points]
    east_limit = 180 if below == -180 else 540
    return (max(min(lons) - margin, -180), max(min(lats) - margin, -90), min(max(lons) + margin, east_limit),
            min(max(lats) + margin, 90))


def land_rings(west, south, east, north):
    """GSHHS's land polygons that reach into the box, as rings of
    (longitude, latitude); an east edge beyond 180 takes the land beyond
    the 180th meridian too, moved 360 degrees east."""
    from osgeo import gdal, ogr

    ogr.UseExceptions()
    # GSHHS's rings are not all closed, which ogr warns of and copes with.
    gdal.PushErrorHandler("CPLQuietErrorHandler")
    source = ogr.Open(COASTLINES)
    layer = source.GetLayer(0)
    rings = []
    for low, high, offset in ((west, min(east, 180), 0), (-180, east - 360, 360)):
        if high <= low:
            continue
        layer.SetSpatialFilterRect(low, south, high, north)
        layer.ResetReading()
        for feature in layer:
            geometry = feature.GetGeometryRef()
            polygons = [geometry] if geometry.GetGeometryName() == "POLYGON" else [
                geometry.GetGeometryRef(i) for i in range(geometry.GetGeometryCount())
            ]
            for polygon in polygons:
                ring = polygon.GetGeometryRef(0)
                points = (ring.GetPoint_2D(i) for i in range(ring.GetPointCount()))
                rings.append([(x + offset, y) for x, y in points])
    return rings


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("geojson", help="a GeoJSON file that vanemark-track --grib wrote")
    parser.add_argument("png", help="the picture to write")
    parser.add_argument("--time", help="the valid time to draw (default: the first)")
    parser.add_argument("--width", type=float, default=8, help="the picture's width in inches at 100 dpi")
    args = parser.parse_args()

    install_packages()
    import matplotlib

    matplotlib.use("Agg")
    import matplotlib.pyplot as plt
    from matplotlib.patches import Patch, Polygon

    features, time = read_arrows(args.geojson, args.time)
    below = antimeridian_shift(features)
    west, south, east, north = bounds(features, below, 1)
    aspect = 1 / max(math.cos(math.radians((south + north) / 2)), 0.1)
    height = args.width * (north - south) * aspect / (east - west)
    fig, ax = plt.subplots(figsize=(args.width, max(height, 3)), dpi=100)
    ax.set_facecolor("#dcebf5")
    for ring in land_rings(west, south, east, north):
        ax.add_patch(Polygon(ring, closed=True, facecolor="#f2efe6", edgecolor="#7a7a7a", linewidth=0.5))

    forces = {}
    for f in features:
        p = f["properties"]
        forces[int(p["force"])] = p["fill"]
        for ring in rings_of(f["geometry"]):
            ax.add_patch(Polygon(shifted(ring, below), closed=True, facecolor=p["fill"], edgecolor="#333333", linewidth=0.3))

    ax.set_xlim(west, east)
    ax.set_ylim(south, north)
    ax.set_aspect(aspect)
    ax.set_xlabel("longitude, degrees" + (" (east of 180: above 180)" if east > 180 else ""))
    ax.set_ylabel("latitude, degrees")
    first = features[0]["properties"]
    ax.set_title(f"{first['field']} at {first['level']}, {time}, {first['source']}", fontsize=9)
    ax.legend(handles=[Patch(facecolor=forces[force], edgecolor="#333333", label=f"force {force}")
                       for force in sorted(forces)],
              title="Beaufort", fontsize=7, title_fontsize=7, loc="center left", bbox_to_anchor=(1.01, 0.5))
    fig.tight_layout()
    fig.savefig(args.png, dpi=100, bbox_inches="tight", pad_inches=0.1)
    print(f"{args.png}: {len(features)} arrows at {time}")


if __name__ == "__main__":
    main()
