#include "geo/vincenty.h"

#include <cmath>

#include "geo/ellipsoids.h"

namespace vanemark {

namespace {

using ld = long double;

constexpr ld kPi = 3.141592653589793238462643383279502884L;
constexpr ld kDegToRad = kPi / 180.0L;
constexpr ld kRadToDeg = 180.0L / kPi;

// Sigma settles in two to five passes for any distance up to half the
// globe. Far beyond that its magnitude makes one ulp of sigma larger than
// the tolerance, and two neighbouring doubles can take turns for ever; this
// many passes is far more than any real case needs.
constexpr int kMaxPasses = 200;

// The angles and every intermediate value are doubles, and so is the
// arithmetic between them; only the ellipsoid's constants, the distance and
// the end point are 80-bit. Carrying the intermediate arithmetic in 80 bits
// instead gives the same end points to ten decimals (1e-11 degrees, about a
// micrometre) and takes five times as long: glibc's 80-bit sine and arc
// tangent are several times slower than its double ones.
//
// VincentyDirect's body; `endAzimuth` is written when it is given, so the
// call without it does no more work than before.
inline void Solve(tDirect& direct, long double* endAzimuth) {
  const tEllipsoidAxes axes = EllipsoidAxes(direct.Ellipsoid);
  const ld a = axes.SemiMajor;
  const ld f = axes.Flattening;
  const ld s = direct.Distance;

  const double alpha1 = static_cast<double>(direct.Azimuth * kDegToRad);
  const double tolerance = 5e-15;
  const double m = static_cast<double>(1 - f);
  const double phi1 = static_cast<double>(direct.StartPos.Lat * kDegToRad);
  const double lambda1 = static_cast<double>(direct.StartPos.Lon * kDegToRad);

  const double tanU1 = std::sin(phi1) * m / std::cos(phi1);
  const double sinAlpha1 = std::sin(alpha1);
  const double cosAlpha1 = std::cos(alpha1);
  const double twoSigma1 = 2 * std::atan2(tanU1, cosAlpha1);
  const double cosU1 = 1 / std::sqrt(tanU1 * tanU1 + 1);
  const double sinU1 = tanU1 * cosU1;
  const double sinAlpha = cosU1 * sinAlpha1;
  const double cosSqAlpha = 1 - sinAlpha * sinAlpha;
  const double w = std::sqrt(1 + cosSqAlpha * (1 / m / m - 1)) + 1;
  const double k1 = (w - 2) / w;
  const double oneMinusK1 = 1 - k1;
  const double A = (1 + k1 * k1 / 4) / oneMinusK1;
  const double B = k1 * (1 - 3 * k1 * k1 / 8);
  const double sigma0 = static_cast<double>(s / m / a / A);

  double sigma = sigma0;
  double sinSigma = 0;
  double cosSigma = 0;
  double cos2SigmaM = 0;
  double t = 0;
  for (int pass = 0; pass < kMaxPasses; ++pass) {
    sinSigma = std::sin(sigma);
    cosSigma = std::cos(sigma);
    cos2SigmaM = std::cos(twoSigma1 + sigma);
    t = 2 * cos2SigmaM * cos2SigmaM - 1;
    const double sigmaPrev = sigma;
    const double tCosSigma = t * cosSigma;
    const double twoTMinus1 = 2 * t - 1;
    const double fourSinSqMinus3 = 4 * sinSigma * sinSigma - 3;
    const double inner = tCosSigma - B / 6 * cos2SigmaM * fourSinSqMinus3 * twoTMinus1;
    const double outer = cos2SigmaM + B / 4 * inner;
    sigma = sigma0 + B * sinSigma * outer;
    // Written so that a NaN ends the loop as well.
    if (!(std::fabs(sigma - sigmaPrev) > tolerance)) break;
  }

  const double fd = static_cast<double>(f);
  const double x = cosU1 * cosSigma * cosAlpha1 - sinU1 * sinSigma;
  const double phi2 =
      std::atan2(sinU1 * cosSigma + cosU1 * sinSigma * cosAlpha1, m * std::sqrt(sinAlpha * sinAlpha + x * x));
  const double lambda = std::atan2(sinSigma * sinAlpha1, cosU1 * cosSigma - sinU1 * sinSigma * cosAlpha1);
  const double C = fd / 16 * cosSqAlpha * (4 + fd * (4 - 3 * cosSqAlpha));
  const double lambda2 =
      lambda1 + lambda - (1 - C) * fd * sinAlpha * (sigma + C * sinSigma * (cos2SigmaM + C * t * cosSigma));

  direct.EndPos.Lat = phi2 * kRadToDeg;
  direct.EndPos.Lon = lambda2 * kRadToDeg;
  if (endAzimuth) *endAzimuth = std::atan2(sinAlpha, x) * kRadToDeg;
}

}  // namespace

void VincentyDirect(tDirect& direct) { Solve(direct, nullptr); }

void VincentyDirect(tDirect& direct, long double& endAzimuth) { Solve(direct, &endAzimuth); }

}  // namespace vanemark
