// Bessel functions of the first kind of integer order, from rational approximations and recurrences
// of this program's own. Pure functions over doubles: no state, no allocation, no drawing.
#pragma once

// (num[0] + num[1]·v + … + num[n]·v^n) / (den[0] + den[1]·v + … + den[d]·v^d), both by Horner's scheme.
double rationalValue(double v, const double* num, int n, const double* den, int d);

double besselJ0(double x);
double besselJ1(double x);
// Jn(x) for every integer order, negative orders included (J-n(x) = Jn(-x)).
double besselJn(int n, double x);
