// The Bessel functions against the power series evaluated in extended precision, against tabled
// values, and at the boundaries between their branches.
#include "bessel.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Jn(x) = sum over k of (-1)^k (x/2)^(2k+n) / (k! (k+n)!), in long double with a compensated sum so that
// the reference is far more precise than the double results it checks. Meant for 0 <= x <= 8.
double seriesJn(int n, double x) {
    const long double half = static_cast<long double>(x) / 2;
    long double term = 1;
    for (int i = 1; i <= n; ++i) {
        term = term * half / i;
    }
    long double sum = 0;
    long double compensation = 0;
    for (int k = 0; k < 60; ++k) {
        const long double y = term - compensation;
        const long double t = sum + y;
        compensation = (t - sum) - y;
        sum = t;
        term = -term * half * half / (static_cast<long double>(k + 1) * (k + 1 + n));
    }
    return static_cast<double>(sum);
}

TEST(Bessel, RationalValueEvaluatesNumeratorOverDenominator) {
    const double num[] = {1, 2, 3};
    const double den[] = {4, 5};
    EXPECT_DOUBLE_EQ(rationalValue(2, num, 2, den, 1), 17.0 / 14.0);
    const double cubic[] = {0, 0, 0, 1};
    const double linear[] = {1, 1};
    EXPECT_DOUBLE_EQ(rationalValue(3, cubic, 3, linear, 1), 27.0 / 4.0);
}

TEST(Bessel, AgreesWithThePowerSeriesOverTheProgramsRange) {
    for (int i = 0; i <= 300; ++i) {
        const double x = i / 100.0;
        // Near the zero of J0 (about 2.405) the downward recurrence is rescaled by a J0 close to zero,
        // which magnifies its rounding errors in J3 and J4 to about 1.3e-14; elsewhere the bound is tight.
        const bool nearZeroOfJ0 = x >= 2.3 && x <= 2.5;
        const double bound = nearZeroOfJ0 ? 2e-14 : 2e-15;
        for (int n = 0; n <= 7; ++n) {
            EXPECT_NEAR(besselJn(n, x), seriesJn(n, x), bound) << "n = " << n << ", x = " << x;
        }
        EXPECT_NEAR(besselJ0(x), seriesJn(0, x), 2e-15) << "x = " << x;
        EXPECT_NEAR(besselJ1(x), seriesJn(1, x), 2e-15) << "x = " << x;
    }
}

TEST(Bessel, MatchesTabledValues) {
    struct Row {
        double x;
        double j[8];
    };
    const Row rows[] = {
        {0.2, {0.9900250, 0.0995008, 0.0049834, 0.0001663, 0.0000042, 0.0000001, 0.0000000, 0.0000000}},
        {1.0, {0.7651977, 0.4400506, 0.1149035, 0.0195634, 0.0024766, 0.0002498, 0.0000209, 0.0000015}},
        {2.4, {0.0025077, 0.5201853, 0.4309800, 0.1981148, 0.0643070, 0.0162417, 0.0033669, 0.0005927}},
        {3.0, {-0.2600520, 0.3390590, 0.4860913, 0.3090627, 0.1320342, 0.0430284, 0.0113939, 0.0025473}},
    };
    for (const Row& row : rows) {
        for (int n = 0; n <= 7; ++n) {
            EXPECT_NEAR(besselJn(n, row.x), row.j[n], 0.5e-7) << "n = " << n << ", x = " << row.x;
        }
    }
    // Computed once by the same method; fixes the order of every operation near the zero of J0, where
    // any regrouping shows in the last digits.
    EXPECT_EQ(besselJn(3, 2.4), 0.19811479879755398);
}

TEST(Bessel, ZeroArgument) {
    EXPECT_EQ(besselJ0(0.0), 1.0);
    EXPECT_EQ(besselJ1(0.0), 0.0);
    for (int n : {-7, -3, -2, 2, 3, 7}) {
        EXPECT_EQ(besselJn(n, 0.0), 0.0) << "n = " << n;
    }
}

TEST(Bessel, SmallAndLargeArgumentFormsMeetAt7Point5) {
    const double below = 7.5;
    const double above = std::nextafter(7.5, 8.0);
    EXPECT_NEAR(besselJ0(below), besselJ0(above), 1e-14);
    EXPECT_NEAR(besselJ1(below), besselJ1(above), 1e-14);
    EXPECT_NEAR(besselJ0(below), seriesJn(0, below), 1e-14);
    EXPECT_NEAR(besselJ1(below), seriesJn(1, below), 1e-14);
    // Well inside the large-argument form.
    EXPECT_NEAR(besselJ0(10.0), -0.2459357644513483, 1e-8);
    EXPECT_NEAR(besselJ1(10.0), 0.04347274616886144, 1e-8);
}

TEST(Bessel, RecurrencesMeetWhereTheArgumentEqualsTheOrder) {
    // |x| = n takes the continued fraction, anything above it the upward recurrence; both must be right.
    for (int n = 2; n <= 7; ++n) {
        for (double x : {std::nextafter(double(n), 0.0), double(n), std::nextafter(double(n), 8.0)}) {
            EXPECT_NEAR(besselJn(n, x), seriesJn(n, x), 1e-14) << "n = " << n << ", x = " << x;
            EXPECT_NEAR(besselJn(n, -x), (n % 2 ? -1 : 1) * seriesJn(n, x), 1e-14)
                << "n = " << n << ", x = " << -x;
        }
    }
}

TEST(Bessel, Symmetries) {
    for (double x : {0.05, 0.7, 2.4, 3.0, 6.5, 7.5, 9.25, 30.0}) {
        EXPECT_EQ(besselJ0(-x), besselJ0(x)) << "x = " << x;
        EXPECT_EQ(besselJ1(-x), -besselJ1(x)) << "x = " << x;
        for (int n = 0; n <= 7; ++n) {
            EXPECT_EQ(besselJn(-n, x), besselJn(n, -x)) << "n = " << n << ", x = " << x;
            EXPECT_EQ(besselJn(n, -x), (n % 2 ? -1 : 1) * besselJn(n, x)) << "n = " << n << ", x = " << x;
        }
    }
}

TEST(Bessel, MostNegativeOrderIsDefined) {
    // Negating the order must not overflow (the sanitizer build checks this).
    EXPECT_EQ(besselJn(-2147483647 - 1, 0.0), 0.0);
}

}  // namespace
