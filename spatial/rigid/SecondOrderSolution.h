#pragma once
// Closed-form solution x(t) of a·x'' + b·x' + c·x = 0, the damped spring of
// a wheel's suspension, with its derivatives and antiderivative.

class CSingleVariableFunction {
public:
  virtual ~CSingleVariableFunction() = default;
  virtual double Value(double t) const = 0;
  virtual double Derivative(double t) const = 0;
  virtual double SecondDerivative(double t) const = 0;
  virtual double Integral(double t) const = 0;
};

class CSecondOrderGeneralSolution : public CSingleVariableFunction {
public:
  CSecondOrderGeneralSolution() = default;
  CSecondOrderGeneralSolution(double a, double b, double c) { SetCoefficients(a, b, c); }

  // False (logged, the solution left at x = 0) for a leading coefficient
  // that is not above 0: the roots divide by it.
  bool SetCoefficients(double a, double b, double c);
  // x(0) = X0, x'(0) = V0. False only for two equal real roots reached
  // through rounding (the constants would divide by 0).
  bool SetInitialConditions(double x0, double v0);

  double Value(double t) const override;
  double Derivative(double t) const override;
  double SecondDerivative(double t) const override;
  // The antiderivative of the closed form (its constant chosen as the
  // closed form's own, not so that Integral(0) = 0).
  double Integral(double t) const override;

  double fD = 0.0;
  double fR1 = 0.0;
  double fR2 = 0.0;
  double fC1 = 0.0;
  double fC2 = 0.0;
  bool bValid = false;
};
