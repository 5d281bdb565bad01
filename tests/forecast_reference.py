#!/usr/bin/python3
"""A vector field's points and components as GDAL's GRIB driver reads them,
the independent reference of the forecast reader's tests.

    forecast_reference.py FILE U-ELEMENT V-ELEMENT LEVEL VALID-TIME AXES STEP

U-ELEMENT and V-ELEMENT are GDAL's names (UGRD, VGRD), LEVEL its level text
("10-HTGL", "50000-ISBL"), VALID-TIME seconds since 1970 UTC. AXES is
"earth" where the components run east and north, "grid" where they run
along the grid's x and y axes: then each point's axes are found by moving
a short step along x and along y in the grid's projection with OSR and
seeing where that goes on the earth, and the components are turned with
them.
Every STEP-th row and column is printed, one point a line:

    latitude longitude u v east north
"""
import math
import os
import sys

from osgeo import gdal, osr

gdal.UseExceptions()
path, u_element, v_element, level, valid, axes, step = sys.argv[1:8]
step = int(step)
# GDAL's GRIB decoder writes its warnings (a GRIB 1 file's end read as a
# missing GRIB 2 message) to standard output: sent to standard error until
# the numbers are printed.
sys.stdout.flush()
stdout = os.dup(1)
os.dup2(2, 1)
ds = gdal.Open(path)


def band(element):
    for i in range(1, ds.RasterCount + 1):
        md = ds.GetRasterBand(i).GetMetadata()
        if (md.get("GRIB_ELEMENT"), md.get("GRIB_SHORT_NAME"), md.get("GRIB_VALID_TIME")) == (element, level, valid):
            return ds.GetRasterBand(i).ReadAsArray().astype(float)
    sys.exit(f"{path}: no band {element} at {level}, valid {valid}")


u, v = band(u_element), band(v_element)
grid = ds.GetSpatialRef()
grid.SetAxisMappingStrategy(osr.OAMS_TRADITIONAL_GIS_ORDER)
# The earth's latitude and longitude on the grid's own sphere or
# ellipsoid (a rotated grid's geographic CRS is its rotated one).
earth = osr.SpatialReference()
earth.ImportFromProj4(f"+proj=longlat +a={grid.GetSemiMajor()} +b={grid.GetSemiMinor()} +no_defs")
earth.SetAxisMappingStrategy(osr.OAMS_TRADITIONAL_GIS_ORDER)
to_earth = osr.CoordinateTransformation(grid, earth)
g = ds.GetGeoTransform()
sys.stdout.flush()
os.dup2(stdout, 1)
# A step along each axis of a hundred-thousandth of a grid cell: a metre
# on a grid of 100 km, or 0.00002 degrees on one of 2 degrees.
dx, dy = abs(g[1]) * 1e-5, abs(g[5]) * 1e-5


def east_north(start, end):
    """The unit vector from START to END, a short step, in east and north."""
    dlon = (end[0] - start[0] + 540) % 360 - 180
    e = dlon * math.cos(math.radians(start[1]))
    n = end[1] - start[1]
    length = math.hypot(e, n)
    return e / length, n / length


for row in range(0, ds.RasterYSize, step):
    for col in range(0, ds.RasterXSize, step):
        x = g[0] + (col + 0.5) * g[1]
        y = g[3] + (row + 0.5) * g[5]
        here = to_earth.TransformPoint(x, y)
        uu, vv = u[row][col], v[row][col]
        if axes == "grid":
            ex = east_north(here, to_earth.TransformPoint(x + dx, y))
            ey = east_north(here, to_earth.TransformPoint(x, y + dy))
            east, north = uu * ex[0] + vv * ey[0], uu * ex[1] + vv * ey[1]
        else:
            east, north = uu, vv
        print(f"{here[1]:.9f} {here[0]:.9f} {uu:.9g} {vv:.9g} {east:.9g} {north:.9g}")
