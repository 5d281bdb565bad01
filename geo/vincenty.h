// The direct geodesic problem on a reference ellipsoid.
//
// Nothing here keeps state between calls or throws, so it may run on any
// thread.
#pragma once

#include <cstdint>

#include "geo/position.h"

namespace vanemark {

// One direct geodesic problem and its answer.
struct tDirect {
  int32_t Ellipsoid = 0;     // in: ellipsoid number, see GetGeoid
  tPosition StartPos;        // in: start point, decimal degrees
  long double Azimuth = 0;   // in: degrees clockwise from true north; any value
  long double Distance = 0;  // in: metres along the geodesic; negative runs the other way
  tPosition EndPos;          // out: end point, decimal degrees; longitude not normalised
};

// Solves the direct problem in place: reads Ellipsoid, StartPos, Azimuth and
// Distance, writes EndPos and nothing else.
//
// Vincenty's direct formula (1975) with A and B from his 1976 expansion in
// k1, iterated on sigma until it moves by at most 5e-15 rad; agrees with an
// exact solver to about 0.07 mm for distances up to 10,000 km. The
// intermediate values are doubles; the ellipsoid's constants, the distance
// and the end point are 80-bit (see the .cpp).
//
// The end longitude is not reduced: crossing 180 deg eastwards gives a value
// above 180. Any finite input goes through; a distance so large that sigma
// can no longer settle within 5e-15 (hundreds of thousands of km) stops
// after a fixed number of passes instead of looping for ever, and a NaN
// input gives a NaN end point. Never throws.
void VincentyDirect(tDirect& direct);

// The same, and the geodesic's azimuth where it ends: the direction in
// which it runs on at EndPos, degrees clockwise from true north within
// -180..180 (Vincenty's alpha2). A zero distance gives back the azimuth;
// NaN for a NaN input. EndPos is bit for bit VincentyDirect's. Never
// throws.
void VincentyDirect(tDirect& direct, long double& endAzimuth);

}  // namespace vanemark
