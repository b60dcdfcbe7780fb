/*
 * Classifies the roots of a·r² + b·r + c once, by the sign of the discriminant fD, and evaluates
 * the matching closed form from then on. SetCoefficients must succeed before SetInitialConditions,
 * which fits fC1 and fC2 to a start state. New coefficients reset both constants to 0, so the
 * initial conditions have to be set again. The evaluators branch on the same fD and only read this
 * state.
 */
#include "spatial/rigid/SecondOrderSolution.h"

#include <cmath>

#include "core/DebugLog.h"

bool CSecondOrderGeneralSolution::SetCoefficients(double a, double b, double c) {
  fC1 = fC2 = 0.0;
  if (!(a > 0.0)) {
    DebugPrintf("CSecondOrderGeneralSolution: refusing leading coefficient %f.\n", a);
    fD = fR1 = fR2 = 0.0;
    bValid = false;
    return false;
  }
  fD = b * b - 4.0 * a * c;
  // Above 0 the fields hold two real roots. Below 0 they change meaning: fR1 is the real part and
  // fR2 the angular frequency. For a = 1, b = 2, c = 5, fD is -16, so fR1 = -1 and fR2 = 4 / 2 =
  // 2.
  if (fD > 0.0) {
    double s = std::sqrt(fD);
    fR1 = (s - b) / (2.0 * a);
    fR2 = (-b - s) / (2.0 * a);
  } else if (fD == 0.0) {
    fR1 = fR2 = -b / (2.0 * a);
  } else {
    fR1 = -b / (2.0 * a);
    fR2 = std::sqrt(-fD) / (2.0 * a);
  }
  bValid = true;
  return true;
}

bool CSecondOrderGeneralSolution::SetInitialConditions(double x0, double v0) {
  if (!bValid) return false;
  if (fD > 0.0) {
    if (fR1 == fR2) return false;
    // Solves C1 + C2 = x0 and r1·C1 + r2·C2 = v0. Roots -1 and -2 with x0 = 1 and v0 = 0 give C1 =
    // 2 and C2 = -1.
    fC1 = (fR2 * x0 - v0) / (fR2 - fR1);
    fC2 = (v0 - fR1 * x0) / (fR2 - fR1);
  } else if (fD == 0.0) {
    fC1 = x0;
    fC2 = v0 - fR1 * x0;
  } else {
    fC1 = x0;
    fC2 = (v0 - fR1 * x0) / fR2;
  }
  return true;
}

double CSecondOrderGeneralSolution::Value(double t) const {
  if (fD > 0.0) return fC1 * std::exp(fR1 * t) + fC2 * std::exp(fR2 * t);
  if (fD == 0.0) return (fC1 + fC2 * t) * std::exp(fR1 * t);
  return std::exp(fR1 * t) * (fC1 * std::cos(fR2 * t) + fC2 * std::sin(fR2 * t));
}

double CSecondOrderGeneralSolution::Derivative(double t) const {
  if (fD > 0.0) return fC1 * fR1 * std::exp(fR1 * t) + fC2 * fR2 * std::exp(fR2 * t);
  const double e = std::exp(fR1 * t);
  if (fD == 0.0) return e * (fC2 + fR1 * (fC1 + fC2 * t));
  const double cs = std::cos(fR2 * t), sn = std::sin(fR2 * t);
  return e * ((fR1 * fC1 + fR2 * fC2) * cs + (fR1 * fC2 - fR2 * fC1) * sn);
}

double CSecondOrderGeneralSolution::SecondDerivative(double t) const {
  if (fD > 0.0) return fC1 * fR1 * fR1 * std::exp(fR1 * t) + fC2 * fR2 * fR2 * std::exp(fR2 * t);
  const double e = std::exp(fR1 * t);
  if (fD == 0.0) return e * fR1 * (2.0 * fC2 + fR1 * (fC1 + fC2 * t));
  // Differentiating A cos + B sin once more, with A, B the first
  // derivative's coefficients.
  const double a = fR1 * fC1 + fR2 * fC2, b = fR1 * fC2 - fR2 * fC1;
  const double cs = std::cos(fR2 * t), sn = std::sin(fR2 * t);
  return e * ((fR1 * a + fR2 * b) * cs + (fR1 * b - fR2 * a) * sn);
}

// For the area between two times, subtract two calls; the constant cancels.
double CSecondOrderGeneralSolution::Integral(double t) const {
  if (fD > 0.0) {
    // A zero root integrates to a linear term.
    double i1 = fR1 != 0.0 ? fC1 / fR1 * std::exp(fR1 * t) : fC1 * t;
    double i2 = fR2 != 0.0 ? fC2 / fR2 * std::exp(fR2 * t) : fC2 * t;
    return i1 + i2;
  }
  const double r = fR1;
  if (fD == 0.0) {
    if (r == 0.0) return fC1 * t + 0.5 * fC2 * t * t;
    const double e = std::exp(r * t);
    return e * (fC1 / r + fC2 * (t / r - 1.0 / (r * r)));
  }
  // ∫ e^{rt}(A cos wt + B sin wt) = e^{rt}((rA − wB) cos + (rB + wA) sin) / (r² + w²)
  const double w = fR2, a = fC1, b = fC2;
  const double k = r * r + w * w;
  const double cs = std::cos(w * t), sn = std::sin(w * t);
  return std::exp(r * t) * ((r * a - w * b) * cs + (r * b + w * a) * sn) / k;
}
