// A least-squares optimum of Sellmeier terms computed apart from the
// program's fit, for tests and benchmarks to measure that fit against:
// Marquardt's iteration in long double on the B's and C's themselves (not on
// the poles alone), from given formulas and from a grid of places for the
// poles, kept to the rules a sound formula keeps: every |B| at most 100, no
// pole within 2 % (in wavelength) of the points' span, distinct poles and
// n > 1 at the points and over the span.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <vector>

namespace sellmeier_reference {

using Real = long double;
using Terms = std::array<Real, 10>;  // B1..Bm, C1..Cm

// The points of a fit and the places no pole may take.
struct Points {
    std::vector<double> x, n, y;  // L² (µm²), index, n² − 1
    double xLow = 0, xHigh = 0;
    double poleLow = 0, poleHigh = 0;
};

inline Real valueAt(const Terms& a, int m, Real x) {
    const auto t = static_cast<std::size_t>(m);
    Real v = 0;
    for (std::size_t k = 0; k < t; ++k) v += a[k] * x / (x - a[k + t]);
    return v;
}

inline bool sound(const Points& p, const Terms& a, int m) {
    const auto t = static_cast<std::size_t>(m);
    for (std::size_t k = 0; k < t; ++k) {
        const Real c = a[k + t];
        if (!(std::fabs(a[k]) <= 100) || !std::isfinite(static_cast<double>(c)) || (c >= p.poleLow && c <= p.poleHigh))
            return false;
        for (std::size_t j = 0; j < k; ++j)
            if (std::fabs(c - a[j + t]) <= 1e-9L * std::max(std::fabs(c), std::fabs(a[j + t]))) return false;
    }
    for (double x : p.x)
        if (!(valueAt(a, m, x) > 0)) return false;
    for (int g = 0; g <= 64; ++g)
        if (!(valueAt(a, m, p.xLow + (p.xHigh - p.xLow) * g / 64) > 0)) return false;
    return true;
}

inline Real sumOfSquares(const Points& p, const Terms& a, int m) {
    Real s = 0;
    for (std::size_t i = 0; i < p.x.size(); ++i) {
        const Real d = p.y[i] - valueAt(a, m, p.x[i]);
        s += d * d;
    }
    return s;
}

// Solves the n × n system in the first n columns of mat, right-hand side in
// column n, by elimination with partial pivoting.
inline bool solve(std::array<std::array<Real, 11>, 10>& mat, std::size_t n, std::array<Real, 10>& out) {
    for (std::size_t c = 0; c < n; ++c) {
        std::size_t pivot = c;
        for (std::size_t r = c + 1; r < n; ++r)
            if (std::fabs(mat[r][c]) > std::fabs(mat[pivot][c])) pivot = r;
        if (mat[pivot][c] == 0) return false;
        std::swap(mat[c], mat[pivot]);
        for (std::size_t r = 0; r < n; ++r) {
            if (r == c) continue;
            const Real f = mat[r][c] / mat[c][c];
            for (std::size_t k = c; k <= n; ++k) mat[r][k] -= f * mat[c][k];
        }
    }
    for (std::size_t c = 0; c < n; ++c) out[c] = mat[c][n] / mat[c][c];
    return true;
}

// The B's that best go with the poles of a.
inline bool solveBs(const Points& p, Terms& a, int m) {
    const auto t = static_cast<std::size_t>(m);
    std::array<std::array<Real, 11>, 10> mat{};
    for (std::size_t i = 0; i < p.x.size(); ++i) {
        std::array<Real, 5> f{};
        for (std::size_t k = 0; k < t; ++k) f[k] = p.x[i] / (p.x[i] - a[k + t]);
        for (std::size_t j = 0; j < t; ++j) {
            for (std::size_t k = 0; k < t; ++k) mat[j][k] += f[j] * f[k];
            mat[j][t] += f[j] * p.y[i];
        }
    }
    std::array<Real, 10> b{};
    if (!solve(mat, t, b)) return false;
    std::copy_n(b.begin(), t, a.begin());
    return true;
}

// Marquardt's iteration on all 2m terms from a, which it keeps sound; a
// receives the best formula reached.
inline void descend(const Points& p, Terms& a, int m, int steps) {
    const auto t = static_cast<std::size_t>(m);
    const std::size_t q = 2 * t;
    Real chi = sumOfSquares(p, a, m);
    Real lambda = 1e-3L;
    int flat = 0;
    for (int step = 0; step < steps && lambda < 1e16L && flat < 8; ++step) {
        std::array<std::array<Real, 11>, 10> mat{};
        for (std::size_t i = 0; i < p.x.size(); ++i) {
            std::array<Real, 10> j{};
            Real v = 0;
            for (std::size_t k = 0; k < t; ++k) {
                const Real d = p.x[i] - a[k + t];
                v += a[k] * p.x[i] / d;
                j[k] = p.x[i] / d;
                j[k + t] = a[k] * p.x[i] / (d * d);
            }
            const Real r = p.y[i] - v;
            for (std::size_t u = 0; u < q; ++u) {
                for (std::size_t w = 0; w < q; ++w) mat[u][w] += j[u] * j[w];
                mat[u][q] += j[u] * r;
            }
        }
        for (std::size_t u = 0; u < q; ++u) mat[u][u] = mat[u][u] * (1 + lambda) + 1e-30L;
        std::array<Real, 10> d{};
        if (!solve(mat, q, d)) {
            lambda *= 10;
            continue;
        }
        Terms trial = a;
        for (std::size_t u = 0; u < q; ++u) trial[u] += d[u];
        const Real trialChi = sumOfSquares(p, trial, m);
        if (trialChi < chi && sound(p, trial, m)) {
            flat = chi - trialChi <= 1e-14L * chi ? flat + 1 : 0;
            a = trial;
            chi = trialChi;
            lambda = std::max(lambda / 10, 1e-12L);
        } else {
            lambda *= 10;
        }
    }
}

}  // namespace sellmeier_reference

struct SellmeierOptimum {
    bool found = false;
    int m = 0;
    std::array<long double, 10> a{};  // B1..Bm, C1..Cm
    long double chisq = 0;            // in n² − 1
    double largest = 0;               // residual in n
};

// What searching costs: the grid of places (none: the given formulas alone)
// and the steps of each iteration.
struct SellmeierSearchEffort {
    bool grid = true;
    int steps = 300;
};

// The best sound formula of m terms (3 or 5) found for the points (x = L² in
// µm², index n) from the given formulas (B1..Bm, C1..Cm each; their B's are
// solved anew) and from the grid: for three terms every choice of three
// places among some below and some above the span; for five, the best
// three-term formula found with two more poles at every pair of places, and
// every choice of five places.
inline SellmeierOptimum SellmeierOptimumApart(std::span<const double> x, std::span<const double> n, int m,
                                              std::span<const std::array<double, 10>> starts = {},
                                              SellmeierSearchEffort effort = {}) {
    using namespace sellmeier_reference;
    Points p;
    p.x.assign(x.begin(), x.end());
    p.n.assign(n.begin(), n.end());
    for (double v : n) p.y.push_back(v * v - 1);
    p.xLow = *std::min_element(x.begin(), x.end());
    p.xHigh = *std::max_element(x.begin(), x.end());
    p.poleLow = p.xLow * 0.98 * 0.98;
    p.poleHigh = p.xHigh * 1.02 * 1.02;
    const auto t = static_cast<std::size_t>(m);
    SellmeierOptimum best;
    best.m = m;
    auto tryFrom = [&](Terms a, int steps) {
        if (!solveBs(p, a, m) || !sound(p, a, m)) return;
        descend(p, a, m, steps);
        const Real chi = sumOfSquares(p, a, m);
        if (!best.found || chi < best.chisq) {
            best.found = true;
            best.a = a;
            best.chisq = chi;
        }
    };
    for (const auto& s : starts) {
        Terms a{};
        std::copy_n(s.begin(), 2 * t, a.begin());
        tryFrom(a, effort.steps);
    }
    if (effort.grid) {
        const double low = std::sqrt(p.poleLow), high = std::sqrt(p.poleHigh);
        std::vector<Real> places;
        for (double f : {0.1, 0.25, 0.45, 0.7, 0.9}) places.push_back(f * low * f * low);
        for (double f : {1.15, 2.0, 5.0, 20.0}) places.push_back(f * high * f * high);
        const std::size_t count = places.size();
        if (m == 3) {
            for (std::size_t i = 0; i < count; ++i)
                for (std::size_t j = i + 1; j < count; ++j)
                    for (std::size_t k = j + 1; k < count; ++k) tryFrom({0, 0, 0, places[i], places[j], places[k]}, effort.steps);
        } else {
            const SellmeierOptimum three = SellmeierOptimumApart(x, n, 3, {}, effort);
            if (three.found)
                for (std::size_t i = 0; i < count; ++i)
                    for (std::size_t j = i + 1; j < count; ++j)
                        tryFrom({0, 0, 0, 0, 0, three.a[3], three.a[4], three.a[5], places[i], places[j]}, effort.steps);
        }
    }
    if (best.found)
        for (std::size_t i = 0; i < p.x.size(); ++i)
            best.largest = std::max(best.largest,
                                    std::fabs(p.n[i] - static_cast<double>(std::sqrt(1 + valueAt(best.a, m, p.x[i])))));
    return best;
}
