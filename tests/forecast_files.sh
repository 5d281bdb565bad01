#!/usr/bin/env bash
# The forecast files the reader's tests read, in FOLDER:
#   tests/forecast_files.sh FOLDER
# Real forecasts that no one here wrote, from Debian's packages (fetched
# with apt-get download and unpacked, not installed), and synthetic fields
# made with ecCodes' grib_set where an exact answer is needed: a secant
# Lambert grid (eta.grb's grid with two different standard parallels) and
# north and south polar stereographic and rotated latitude/longitude
# grids from ecCodes' samples, all with
# components along the grid's axes. Does nothing that is done already.
set -euo pipefail
folder=$1
mkdir -p "$folder"
cd "$folder"

if [ ! -e unpacked.done ]; then
  rm -rf debs root
  mkdir debs
  # apt-get download writes into the current folder.
  (cd debs && apt-get download -q python-grib-doc python3-metview >/dev/null)
  for deb in debs/*.deb; do
    dpkg-deb -x "$deb" root
  done
  touch unpacked.done
fi
grib=root/usr/share/doc/python-grib-doc/examples
metview=root/usr/share/doc/python3-metview/examples
for file in "$grib"/eta.grb "$grib"/ecmwf_tigge.grb "$grib"/gfs.t12z.pgrbf120.2p5deg.grib2 \
  "$grib"/CMC_reg_WIND_ISBL_300_ps60km_2010052400_P012.grib "$grib"/reduced_latlon_surface.grib2 \
  "$metview"/data_uv.grib; do
  ln -sf "$file" "$(basename "$file")"
done

if [ ! -e made.done ]; then
  # Components of 10 m/s along the grid's x axis and 5 m/s along its y
  # axis everywhere, so every point's true direction differs.
  grib_copy -w shortName=10u/10v eta.grb eta_10uv.grb
  grib_set -s Latin1=30000000,Latin2=60000000,LaD=45000000 eta_10uv.grb secant_lambert_uv.grb
  grib_set -s resolutionAndComponentFlags=8 -w shortName=10u -d 10 secant_lambert_uv.grb secant_u.grb
  grib_set -s resolutionAndComponentFlags=8 -w shortName=10v -d 5 secant_lambert_uv.grb secant_v.grb
  grib_copy -w shortName=10u secant_u.grb secant_u_only.grb
  grib_copy -w shortName=10v secant_v.grb secant_v_only.grb
  cat secant_u_only.grb secant_v_only.grb >secant_lambert.grb

  sample=/usr/share/eccodes/samples/polar_stereographic_pl_grib2.tmpl
  for pole in north south; do
    if [ $pole = north ]; then flag=0 lat=40 lad=60; else flag=128 lat=-40 lad=-60; fi
    for component in u:10 v:5; do
      name=${component%%:*}
      grib_set -s "shortName=$name,typeOfLevel=isobaricInhPa,level=500,DxInMetres=250000,DyInMetres=250000,latitudeOfFirstGridPointInDegrees=$lat,longitudeOfFirstGridPointInDegrees=210,orientationOfTheGridInDegrees=260,LaDInDegrees=$lad,projectionCentreFlag=$flag,resolutionAndComponentFlags=56" \
        -d "${component##*:}" "$sample" "polar_${pole}_$name.grb"
    done
    cat "polar_${pole}_u.grb" "polar_${pole}_v.grb" >"polar_$pole.grb"
  done

  # A rotated latitude/longitude grid whose southern pole of rotation is
  # at 30 S 15 E.
  sample=/usr/share/eccodes/samples/rotated_ll_pl_grib2.tmpl
  for component in u:10 v:5; do
    name=${component%%:*}
    grib_set -s "shortName=$name,typeOfLevel=isobaricInhPa,level=500,latitudeOfFirstGridPointInDegrees=30,longitudeOfFirstGridPointInDegrees=340,latitudeOfLastGridPointInDegrees=-30,longitudeOfLastGridPointInDegrees=17.5,iDirectionIncrementInDegrees=2.5,jDirectionIncrementInDegrees=2,latitudeOfSouthernPoleInDegrees=-30,longitudeOfSouthernPoleInDegrees=15,resolutionAndComponentFlags=56" \
      -d "${component##*:}" "$sample" "rotated_$name.grb"
  done
  cat rotated_u.grb rotated_v.grb >rotated.grb

  # Two components on different grids.
  cat polar_north_u.grb secant_v_only.grb >mixed_grids.grb

  # Not forecasts: a text, and a real file cut short inside a message.
  echo "name,position,heading,length" >not_grib.csv
  head -c 500000 eta.grb >eta_cut.grb
  touch made.done
fi
