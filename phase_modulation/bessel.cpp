// Bessel functions J0, J1 and Jn: rational approximations for J0 and J1 (one pair for small arguments,
// two pairs for the asymptotic form above 7.5) and recurrences for higher orders. Every operation is
// done in the order written here; results are compared bit for bit elsewhere, so do not regroup terms.
#include "bessel.h"

#include <cmath>

static const double pi = 3.141592653589793;

// J0 for |x| <= 7.5, in x².
static const double j0SmallNum[12] = {
    120818134086.65613,    -29565130023.12077,     1729413174.5980804,    -42816116.21547871,
    564516.9313685735,     -4471.9632512787875,    22.8102716434561,      -0.0777757024567563,
    0.0001792464784997735, -2.735011670747988e-07, 2.553996162031531e-10, -1.1354169511387954e-13,
};
static const double j0SmallDen[5] = {120818134086.65613, 639403498.5432622, 1480704.1298944214,
                                     1806.4051451471355, 1.0};

// J0 above 7.5: amplitude terms P0 and Q0 of the asymptotic form, in y = (8/|x|)².
static const double p0Num[6] = {22779.090197304686, 41345.38663958076,  21170.523380864943,
                                3480.648644324927,  153.76201909008356, 0.8896154842421046};
static const double p0Den[6] = {22779.090197304686, 41370.41249551042,  21215.350561880117,
                                3502.8735138235606, 157.11159858080893, 1.0};
static const double q0Num[6] = {-89.22660020080009,  -185.91953644342993, -111.83429920482737,
                                -22.300261666214197, -1.244102674583564,  -0.008803330304868075};
static const double q0Den[6] = {5710.502412851206,  11951.131543434614, 7264.278016921102,
                                1488.7231232283757, 90.59376959499312,  1.0};

// J1(x)/x for |x| <= 7.5, in x².
static const double j1SmallNum[11] = {
    42764401483.17146,     -5101551390.663601,     192844424.93916517,     -3445216.8514692257,
    34618.45033978656,     -214.7334276854853,     0.8645934990693258,     -0.0023024153367759252,
    3.991878933072251e-06, -4.179409142757238e-09, 2.0604340245978358e-12,
};
static const double j1SmallDen[5] = {85528802966.34293, 487997589.4656629, 1226033.111836541,
                                     1635.3961090986033, 1.0};

// J1 above 7.5: P1 and Q1 of the asymptotic form, in y = (8/|x|)².
static const double p1Num[6] = {35224.66491336798,  62758.84524716128,  31353.963110915956,
                                4985.4832060594335, 211.15291828539623, 1.2571716929145342};
static const double p1Den[6] = {35224.66491336798, 62694.34695935605,  31240.406381904104,
                                4930.396490181089, 203.07751891347593, 1.0};
static const double q1Num[6] = {351.17519143035526, 721.0391804904475, 425.98730116544425,
                                83.18989576738508,  4.568171629551227, 0.03532840052740124};
static const double q1Den[6] = {7491.737417180912,  15414.177339265098, 9152.231701516992,
                                1811.1867005523513, 103.81875874621338, 1.0};

double rationalValue(double v, const double* num, int n, const double* den, int d) {
    double b = num[n] * v;
    for (int k = n - 1; k >= 1; --k) {
        b = (num[k] + b) * v;
    }
    const double numerator = b + num[0];

    double q = den[d] * v;
    for (int k = d - 1; k >= 1; --k) {
        q = (q + den[k]) * v;
    }
    const double denominator = q + den[0];

    return numerator / denominator;
}

double besselJ0(double x) {
    const double a = std::fabs(x);
    if (a <= 7.5) {
        return rationalValue(a * a, j0SmallNum, 11, j0SmallDen, 4);
    }
    const double z = 8.0 / a;
    const double y = z * z;
    const double p = rationalValue(y, p0Num, 5, p0Den, 5);
    const double q = rationalValue(y, q0Num, 5, q0Den, 5);
    const double theta = a - 0.7853981633974483;  // a - pi/4
    return std::sqrt(2.0 / (a * pi)) * (p * std::cos(theta) - z * q * std::sin(theta));
}

double besselJ1(double x) {
    const double s = x < 0.0 ? -1.0 : 1.0;
    const double a = std::fabs(x);
    if (a <= 7.5) {
        return s * a * rationalValue(a * a, j1SmallNum, 10, j1SmallDen, 4);
    }
    const double z = 8.0 / a;
    const double y = z * z;
    const double p = rationalValue(y, p1Num, 5, p1Den, 5);
    const double q = rationalValue(y, q1Num, 5, q1Den, 5);
    const double theta = a - 2.356194490192345;  // a - 3pi/4
    return s * std::sqrt(2.0 / (a * pi)) * (p * std::cos(theta) - z * q * std::sin(theta));
}

double besselJn(int n, double x) {
    // Widened so that negating the most negative int and forming 2n + 36 cannot overflow.
    long long order = n;
    if (order < 0) {
        order = -order;
        x = -x;
    }
    if (order == 0) {
        return besselJ0(x);
    }
    if (order == 1) {
        return besselJ1(x);
    }
    if (x == 0.0) {
        return 0.0;
    }

    if (std::fabs(x) > static_cast<double>(order)) {
        // Upward recurrence J(k+1) = 2k·J(k)/x - J(k-1) is stable while the order stays below |x|.
        double previous = besselJ0(x);
        double current = besselJ1(x);
        for (long long k = 1; k <= order - 1; ++k) {
            const double next = (static_cast<double>(2 * k) * current) / x - previous;
            previous = current;
            current = next;
        }
        return current;
    }

    // At or above |x| the upward recurrence loses accuracy: take Jn/Jn-1 from a continued fraction,
    // recur downwards with unnormalised values, and rescale by the true J0.
    double h = 0.0;
    for (long long k = 2 * order + 36; k >= 2 * order + 2; k -= 2) {
        h = x * x / (static_cast<double>(k) - h);
    }
    const double ratio = x / (static_cast<double>(2 * order) - h);

    double above = 1.0;                                               // u(n-1)
    double current = static_cast<double>(2 * order - 2) / x - ratio;  // u(n-2)
    for (long long k = 2 * order - 4; k >= 2; k -= 2) {
        const double below = (static_cast<double>(k) * current) / x - above;
        above = current;
        current = below;
    }
    return (besselJ0(x) * ratio) / current;
}
