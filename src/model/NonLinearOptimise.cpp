#include "model/NonLinearOptimise.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/Boxes.h"

namespace {

// The step is shortened this many times, each time by half, before a trial
// that is not sound counts as refused.
constexpr int kShortenings = 4;
// n > 1 is checked at the points and at this many intervals over the range.
constexpr int kRangeChecks = 64;
// Two poles closer than this (relative) are one pole.
constexpr double kDistinctPoles = 1e-9;
// A column that keeps less than this part of itself once the others are
// taken out of it depends on them.
constexpr double kDependentColumn = 1e-13;
// A pole stopped at the band stands this far (relative) outside it.
constexpr double kEdge = 1e-6;

// The step's solver tells nobody: a step it cannot solve is refused.
class SilentBoxes : public IBoxes {
public:
    int show(int, const std::string&, const std::string&) override { return kAnswerOk; }
    std::string input(const std::string&, const std::string&, const std::string&) override { return {}; }
};

// Q(z) = z^m + Σ d[k]·z^k and its derivative.
template <class T>
void monic(std::span<const double> d, std::size_t m, T z, T& value, T& slope) {
    value = 1;
    slope = 0;
    for (std::size_t k = m; k-- > 0;) {
        slope = slope * z + value;
        value = value * z + d[k];
    }
}

// The m roots of the monic Q, when they are all real, ascending: Laguerre's
// iteration on the real line, root after root, each taken out of Q before the
// next. On a polynomial whose roots are all real it reaches one from any
// start; where a root is not real it meets a negative square.
bool realRoots(std::span<const double> d, std::size_t m, std::span<double> roots) {
    std::array<double, kMaxSellmeierTerms + 1> a{};  // the rest of Q, a[degree] = 1
    std::copy_n(d.begin(), m, a.begin());
    a[m] = 1;
    for (std::size_t degree = m; degree > 0; --degree) {
        const auto n = static_cast<double>(degree);
        double x = 0;
        bool settled = false;
        for (int round = 0; round < 60 && !settled; ++round) {
            double p = a[degree], dp = 0, ddp = 0;
            for (std::size_t k = degree; k-- > 0;) {
                ddp = ddp * x + 2 * dp;
                dp = dp * x + p;
                p = p * x + a[k];
            }
            if (p == 0) break;
            const double g = dp / p;
            const double h = g * g - ddp / p;
            const double square = (n - 1) * (n * h - g * g);
            if (square < -1e-12 * g * g) return false;
            const double root = std::sqrt(std::max(square, 0.0));
            const double denominator = std::fabs(g + root) >= std::fabs(g - root) ? g + root : g - root;
            if (denominator == 0 || !std::isfinite(denominator)) return false;
            const double step = n / denominator;
            x -= step;
            settled = std::fabs(step) <= 1e-15 * std::fabs(x);
        }
        if (!std::isfinite(x)) return false;
        roots[degree - 1] = x;
        // Q/(z − x), by synthetic division from the top.
        double carry = a[degree];
        for (std::size_t k = degree; k-- > 0;) {
            const double next = a[k];
            a[k] = carry;
            carry = next + carry * x;
        }
    }
    for (std::size_t k = 0; k < m; ++k) {
        double& x = roots[k];
        for (int round = 0; round < 3; ++round) {
            double value = 0, slope = 0;
            monic(d, m, x, value, slope);
            if (slope == 0) break;
            x -= value / slope;
        }
        if (!std::isfinite(x)) return false;
    }
    std::sort(roots.begin(), roots.begin() + static_cast<std::ptrdiff_t>(m));
    return true;
}

}  // namespace

bool RealRootsNear(std::span<const double> d, std::size_t m, std::span<const double> guesses, std::span<double> roots) {
    if (m == 0 || m > kMaxSellmeierTerms || d.size() < m || guesses.size() < m || roots.size() < m) return false;
    std::array<double, kMaxSellmeierTerms> z{};
    std::copy_n(guesses.begin(), m, z.begin());
    // Aberth's correction pushes each guess away from the others; two equal
    // guesses would push each other by 1/0 and never move. Part them first.
    for (std::size_t k = 0; k < m; ++k) {
        if (!std::isfinite(z[k])) return false;
        for (std::size_t j = 0; j < k; ++j)
            if (std::fabs(z[k] - z[j]) <= 1e-9 * std::max({std::fabs(z[k]), std::fabs(z[j]), 1e-300}))
                z[k] = z[j] + 0.05 * std::max(std::fabs(z[j]), 1e-3) * static_cast<double>(k - j);
    }
    double before = 0;
    for (int round = 0; round < 16; ++round) {
        double largest = 0;
        for (std::size_t k = 0; k < m; ++k) {
            double value = 0, slope = 0;
            monic(d, m, z[k], value, slope);
            if (value == 0) continue;
            const double w = value / slope;
            double s = 0;
            for (std::size_t j = 0; j < m; ++j)
                if (j != k) s += 1.0 / (z[k] - z[j]);
            const double step = w / (1.0 - w * s);
            if (!std::isfinite(step)) return false;
            z[k] -= step;
            largest = std::max(largest, std::fabs(step) / std::max(std::fabs(z[k]), 1e-300));
        }
        if (largest < 1e-14) {
            // Settled is not solved: each must make Q vanish to its rounding.
            for (std::size_t k = 0; k < m; ++k) {
                double value = 0, slope = 0, size = 0, power = 1;
                monic(d, m, z[k], value, slope);
                for (std::size_t j = 0; j < m; ++j, power *= std::fabs(z[k])) size += std::fabs(d[j]) * power;
                size += power;
                if (!(std::fabs(value) <= 1e-9 * size)) return false;
            }
            std::copy_n(z.begin(), m, roots.begin());
            std::sort(roots.begin(), roots.begin() + static_cast<std::ptrdiff_t>(m));
            return true;
        }
        // Near real roots the steps shrink at once; steps that do not are
        // heading for roots off the real line, or for one root twice.
        if (round >= 3 && largest > 0.25 * before) return false;
        before = largest;
    }
    return false;
}

namespace {

// The scaled poles of Q's coefficients q (q[m] not 0), ascending: from the
// guesses when they lead there, else from nothing.
bool polesOf(const std::array<double, kMaxSellmeierTerms + 1>& q, int m, std::span<const double> guesses,
             std::span<double> poles) {
    const auto n = static_cast<std::size_t>(m);
    if (q[n] == 0) return false;
    std::array<double, kMaxSellmeierTerms> d{};
    for (std::size_t k = 0; k < n; ++k) d[k] = q[k] / q[n];
    return RealRootsNear(d, n, guesses, poles) || realRoots(d, n, poles);
}

// Q = Π (s − ci), scaled so that the coefficient held is 1; False when it is 0.
bool coefficientsOf(std::span<const double> poles, int m, int held, std::array<double, kMaxSellmeierTerms + 1>& q) {
    q = {};
    q[0] = 1;
    for (std::size_t i = 0; i < static_cast<std::size_t>(m); ++i)
        for (std::size_t k = i + 1; k-- > 0;) {
            q[k + 1] += q[k];
            q[k] *= -poles[i];
        }
    const double h = q[static_cast<std::size_t>(held)];
    if (h == 0 || !std::isfinite(h)) return false;
    for (double& v : q) v /= h;
    return true;
}

}  // namespace

void SellmeierModel(double x, std::span<const double> a, double& y, std::span<double> dyda, int ma) {
    const auto m = static_cast<std::size_t>(ma / 2);
    y = 0;
    for (std::size_t i = 0; i < m; ++i) {
        const double b = a[i];
        const double d = x - a[i + m];
        y += b * x / d;
        dyda[i] = x / d;
        dyda[i + m] = b * x / (d * d);
    }
}

namespace {

// The rules of a sound formula but the values at the points: B's within the
// bound, poles outside the band, n > 1 over the range.
bool termsSound(const SellmeierPoints& points, std::span<const double> b, std::span<const double> c, std::size_t terms) {
    for (std::size_t k = 0; k < terms; ++k)
        if (!(std::fabs(b[k]) <= kLargestSellmeierB) || !std::isfinite(c[k]) ||
            (c[k] >= points.poleLow && c[k] <= points.poleHigh))
            return false;
    for (int g = 0; g <= kRangeChecks; ++g) {
        const double x = points.xLow + (points.xHigh - points.xLow) * g / kRangeChecks;
        double y = 0;
        for (std::size_t k = 0; k < terms; ++k) y += b[k] * x / (x - c[k]);
        if (!(y > 0)) return false;
    }
    return true;
}

// The sum of squares of the model values, which must all be above 0.
bool sumOfSquares(const SellmeierPoints& points, std::span<const double> model, double& chisq) {
    chisq = 0;
    for (std::size_t i = 0; i < points.x.size(); ++i) {
        if (!(model[i] > 0)) return false;
        const double d = points.y[i] - model[i];
        chisq += d * d;
    }
    return std::isfinite(chisq);
}

}  // namespace

bool SellmeierFormulaSound(const SellmeierPoints& points, std::span<const double> b, std::span<const double> c, int m,
                           std::span<double> model, double& chisq) {
    const auto terms = static_cast<std::size_t>(m);
    for (std::size_t i = 0; i < points.x.size(); ++i) {
        const double x = points.x[i];
        model[i] = 0;
        for (std::size_t k = 0; k < terms; ++k) model[i] += b[k] * x / (x - c[k]);
    }
    return sumOfSquares(points, model, chisq) && termsSound(points, b, c, terms);
}

bool SellmeierWithPoles(const SellmeierPoints& points, std::span<const double> poles, int m, SellmeierTrial& trial,
                        double above) {
    const std::size_t n = points.x.size();
    const auto terms = static_cast<std::size_t>(m);
    trial.chisq = std::numeric_limits<double>::quiet_NaN();
    if (m < 1 || m > kMaxSellmeierTerms || n < terms || n > kMaxIndexPoints || poles.size() < terms) return false;
    trial.m = m;
    std::copy_n(poles.begin(), terms, trial.c.begin());
    std::sort(trial.c.begin(), trial.c.begin() + m);
    for (std::size_t k = 0; k < terms; ++k) {
        const double c = trial.c[k];
        if (!std::isfinite(c)) return false;
        if (k > 0 && !(c - trial.c[k - 1] > kDistinctPoles * std::max(std::fabs(c), std::fabs(trial.c[k - 1]))))
            return false;
    }

    // The B's by least squares, each within the bound: one that the points
    // would make stronger is held at the bound and the others solved again,
    // so that two terms cancelling each other settle there instead of
    // being refused step after step.
    std::array<std::array<double, kMaxSellmeierTerms>, kMaxIndexPoints> columns;
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t k = 0; k < terms; ++k) columns[i][k] = points.x[i] / (points.x[i] - trial.c[k]);
    std::array<bool, kMaxSellmeierTerms> held{};
    for (std::size_t round = 0; round <= terms; ++round) {
        std::array<double, kMaxIndexPoints> target;
        for (std::size_t i = 0; i < n; ++i) {
            target[i] = points.y[i];
            for (std::size_t k = 0; k < terms; ++k)
                if (held[k]) target[i] -= trial.b[k] * columns[i][k];
        }
        // The free columns x/(x − Ci), made orthonormal by Gram-Schmidt, twice
        // over so that nearly alike columns stay orthogonal; R holds what was
        // taken out.
        auto& u = trial.basis;
        std::array<std::size_t, kMaxSellmeierTerms> column{};
        std::size_t free = 0;
        for (std::size_t k = 0; k < terms; ++k)
            if (!held[k]) column[free++] = k;
        std::array<std::array<double, kMaxSellmeierTerms>, kMaxSellmeierTerms> r{};
        for (std::size_t i = 0; i < n; ++i)
            for (std::size_t f = 0; f < free; ++f) u[i][f] = columns[i][column[f]];
        for (std::size_t k = 0; k < free; ++k) {
            double before = 0;
            for (std::size_t i = 0; i < n; ++i) before += u[i][k] * u[i][k];
            for (int pass = 0; pass < 2; ++pass)
                for (std::size_t j = 0; j < k; ++j) {
                    double dot = 0;
                    for (std::size_t i = 0; i < n; ++i) dot += u[i][j] * u[i][k];
                    r[j][k] += dot;
                    for (std::size_t i = 0; i < n; ++i) u[i][k] -= dot * u[i][j];
                }
            double after = 0;
            for (std::size_t i = 0; i < n; ++i) after += u[i][k] * u[i][k];
            if (!std::isfinite(before) || !(std::sqrt(after) > kDependentColumn * std::sqrt(before))) return false;
            r[k][k] = std::sqrt(after);
            for (std::size_t i = 0; i < n; ++i) u[i][k] /= r[k][k];
        }
        std::array<double, kMaxSellmeierTerms> t{}, b{};
        for (std::size_t k = 0; k < free; ++k)
            for (std::size_t i = 0; i < n; ++i) t[k] += u[i][k] * target[i];
        for (std::size_t k = free; k-- > 0;) {
            double v = t[k];
            for (std::size_t j = k + 1; j < free; ++j) v -= r[k][j] * b[j];
            b[k] = v / r[k][k];
        }
        trial.free = static_cast<int>(free);
        std::size_t strongest = terms;
        double most = 1;
        for (std::size_t f = 0; f < free; ++f) {
            trial.b[column[f]] = b[f];
            const double over = std::fabs(b[f]) / kLargestSellmeierB;
            if (over > most) most = over, strongest = column[f];
        }
        if (strongest == terms) break;
        if (!std::isfinite(most)) return false;
        trial.b[strongest] = std::copysign(kLargestSellmeierB, trial.b[strongest]);
        held[strongest] = true;
    }

    for (std::size_t i = 0; i < n; ++i) {
        trial.model[i] = 0;
        for (std::size_t k = 0; k < terms; ++k) trial.model[i] += trial.b[k] * columns[i][k];
    }
    if (!sumOfSquares(points, std::span<const double>(trial.model.data(), n), trial.chisq)) {
        trial.chisq = std::numeric_limits<double>::quiet_NaN();
        return false;
    }
    // A formula no better than one at hand is not worth the rest.
    if (trial.chisq >= above) return false;
    return termsSound(points, std::span<const double>(trial.b.data(), terms),
                      std::span<const double>(trial.c.data(), terms), terms);
}

bool StartSellmeierIteration(const SellmeierPoints& points, std::span<const double> poles, int m,
                             SellmeierIteration& it) {
    it = SellmeierIteration{};
    it.m = m;
    it.x0 = std::sqrt(points.xLow * points.xHigh);
    if (!(it.x0 > 0) || !SellmeierWithPoles(points, poles, m, it.current)) return false;
    std::array<double, kMaxSellmeierTerms> scaled{};
    for (std::size_t k = 0; k < static_cast<std::size_t>(m); ++k) {
        scaled[k] = it.current.c[k] / it.x0;
        if (it.current.c[k] < points.poleLow) ++it.held;
    }
    return coefficientsOf(scaled, m, it.held, it.q);
}

void MarquardtCoefficients(const SellmeierPoints& points, const SellmeierIteration& it, MatrixD& alpha,
                           std::span<double> beta) {
    const std::size_t n = points.x.size();
    const auto m = static_cast<std::size_t>(it.m);
    const SellmeierTrial& f = it.current;
    // With the B's solved for every set of poles, the residuals move with Q's
    // coefficient of s^k as the part of s^k·model/Q that no B can follow.
    std::array<std::array<double, kMaxIndexPoints>, kMaxSellmeierTerms> jac;
    for (std::size_t i = 0; i < n; ++i) {
        const double s = points.x[i] / it.x0;
        double q = 0;
        for (std::size_t k = m + 1; k-- > 0;) q = q * s + it.q[k];
        double power = f.model[i] / q;
        std::size_t j = 0;
        for (std::size_t k = 0; k <= m; ++k, power *= s)
            if (static_cast<int>(k) != it.held) jac[j++][i] = power;
    }
    for (std::size_t k = 0; k < static_cast<std::size_t>(f.free); ++k) {
        for (std::size_t j = 0; j < m; ++j) {
            double dot = 0;
            for (std::size_t i = 0; i < n; ++i) dot += f.basis[i][k] * jac[j][i];
            for (std::size_t i = 0; i < n; ++i) jac[j][i] -= dot * f.basis[i][k];
        }
    }
    for (std::size_t a = 0; a < m; ++a) {
        double g = 0;
        for (std::size_t i = 0; i < n; ++i) g += jac[a][i] * (points.y[i] - f.model[i]);
        beta[a] = -g;
        for (std::size_t b = 0; b <= a; ++b) {
            double s = 0;
            for (std::size_t i = 0; i < n; ++i) s += jac[a][i] * jac[b][i];
            alpha(static_cast<int>(a) + 1, static_cast<int>(b) + 1) = s;
            alpha(static_cast<int>(b) + 1, static_cast<int>(a) + 1) = s;
        }
    }
}

namespace {

using Vector = std::array<double, kMaxSellmeierTerms>;

// v less its parts along the first count of the orthonormal vectors, then
// scaled to length 1; its length before scaling.
double orthonormalise(Vector& v, const std::array<Vector, kMaxSellmeierTerms>& vectors, std::size_t count,
                      std::size_t m) {
    for (std::size_t i = 0; i < count; ++i) {
        double dot = 0;
        for (std::size_t j = 0; j < m; ++j) dot += v[j] * vectors[i][j];
        for (std::size_t j = 0; j < m; ++j) v[j] -= dot * vectors[i][j];
    }
    double norm = 0;
    for (std::size_t j = 0; j < m; ++j) norm += v[j] * v[j];
    norm = std::sqrt(norm);
    if (norm > 0)
        for (std::size_t j = 0; j < m; ++j) v[j] /= norm;
    return norm;
}

// The damped step of the free coefficients that keeps Q's value 0 at each of
// the scaled poles held (none: the plain step): solved in a basis of the
// steps that keep them roots.
bool dampedStep(const MatrixD& alpha, std::span<const double> beta, const SellmeierIteration& it,
                std::span<const double> held, std::span<double> step) {
    const auto m = static_cast<std::size_t>(it.m);
    // Rows: Q's value at each held pole as a function of the free coefficients.
    std::array<Vector, kMaxSellmeierTerms> rows{};
    std::size_t r = 0;
    for (double s : held) {
        Vector row{};
        double power = 1;
        std::size_t j = 0;
        for (std::size_t k = 0; k <= m; ++k, power *= s)
            if (static_cast<int>(k) != it.held) row[j++] = power;
        if (orthonormalise(row, rows, r, m) > 1e-12) rows[r++] = row;
    }
    // An orthonormal basis of the steps those rows leave at 0.
    std::array<Vector, kMaxSellmeierTerms> basis{};
    std::size_t free = 0;
    for (std::size_t e = 0; e < m && free + r < m; ++e) {
        Vector v{};
        v[e] = 1;
        double norm = orthonormalise(v, rows, r, m);
        if (norm > 0) norm *= orthonormalise(v, basis, free, m);
        if (norm >= 1e-6) basis[free++] = v;
    }
    if (free == 0) return false;
    const int n = static_cast<int>(free);
    MatrixD reduced, rhs;
    double largest = 0;
    for (std::size_t a = 0; a < free; ++a) {
        double b = 0;
        for (std::size_t j = 0; j < m; ++j) b += basis[a][j] * beta[j];
        rhs(static_cast<int>(a) + 1, 1) = b;
        for (std::size_t c = 0; c < free; ++c) {
            double v = 0;
            if (r == 0) {
                v = alpha(static_cast<int>(a) + 1, static_cast<int>(c) + 1);
            } else {
                for (std::size_t j = 0; j < m; ++j)
                    for (std::size_t k = 0; k < m; ++k)
                        v += basis[a][j] * alpha(static_cast<int>(j) + 1, static_cast<int>(k) + 1) * basis[c][k];
            }
            reduced(static_cast<int>(a) + 1, static_cast<int>(c) + 1) = v;
        }
        largest = std::max(largest, reduced(static_cast<int>(a) + 1, static_cast<int>(a) + 1));
    }
    for (int j = 1; j <= n; ++j)
        // A direction the points do not feel still gets some damping.
        reduced(j, j) += it.lambda * std::max(reduced(j, j), 1e-12 * largest);
    SilentBoxes quiet;
    if (!GaussJordanSolve(reduced, n, rhs, 1, false, quiet)) return false;
    for (std::size_t j = 0; j < m; ++j) {
        step[j] = 0;
        for (std::size_t a = 0; a < free; ++a) step[j] += basis[a][j] * rhs(static_cast<int>(a) + 1, 1);
    }
    return true;
}

// Q's coefficients after the step of the free ones.
std::array<double, kMaxSellmeierTerms + 1> stepped(const SellmeierIteration& it, std::span<const double> step,
                                                   double length) {
    std::array<double, kMaxSellmeierTerms + 1> q = it.q;
    std::size_t j = 0;
    for (std::size_t k = 0; k <= static_cast<std::size_t>(it.m); ++k)
        if (static_cast<int>(k) != it.held) q[k] += length * step[j++];
    return q;
}

}  // namespace

MarquardtOutcome MarquardtStep(const SellmeierPoints& points, SellmeierIteration& it) {
    const int m = it.m;
    const auto terms = static_cast<std::size_t>(m);
    MatrixD alpha;
    std::array<double, kMaxSellmeierTerms> beta{};
    MarquardtCoefficients(points, it, alpha, beta);
    const double lowEdge = points.poleLow * (1 - kEdge), highEdge = points.poleHigh * (1 + kEdge);
    std::array<double, kMaxSellmeierTerms> guesses{};
    for (std::size_t k = 0; k < terms; ++k) guesses[k] = it.current.c[k] / it.x0;

    it.trialChisq = -1;
    std::array<double, kMaxSellmeierTerms> step{};
    bool solved = dampedStep(alpha, beta, it, {}, step);
    // A pole that earlier steps stopped at the band's edge stays there while
    // the step would take it further in: the step is then the best one that
    // keeps it, so that the others settle instead of crawling along.
    std::array<double, kMaxSellmeierTerms> held{};
    std::size_t holds = 0;
    for (std::size_t k = 0; k < terms; ++k)
        if (it.current.c[k] == lowEdge || it.current.c[k] == highEdge) held[holds++] = it.current.c[k] / it.x0;
    if (holds > 0) {
        bool outwards = solved;
        std::array<double, kMaxSellmeierTerms> free{};
        if (solved && polesOf(stepped(it, step, 1), m, guesses, free)) {
            for (std::size_t h = 0; h < holds; ++h) {
                double nearest = free[0];
                for (std::size_t k = 1; k < terms; ++k)
                    if (std::fabs(free[k] - held[h]) < std::fabs(nearest - held[h])) nearest = free[k];
                const bool low = held[h] * it.x0 < points.poleLow;
                outwards = outwards && (low ? nearest < held[h] : nearest > held[h]);
            }
        } else {
            outwards = false;
        }
        if (!outwards) solved = dampedStep(alpha, beta, it, std::span<const double>(held.data(), holds), step);
    }
    if (solved) {
        SellmeierTrial trial;
        double length = 1;
        for (int shortened = 0; shortened <= kShortenings; ++shortened, length /= 2) {
            std::array<double, kMaxSellmeierTerms + 1> q = stepped(it, step, length);
            std::array<double, kMaxSellmeierTerms> poles{};
            if (!polesOf(q, m, guesses, poles)) continue;
            // A pole the step takes into the band stops at the edge it came
            // from, so that an optimum against the edge is reached, not
            // crawled towards; one held there stays exactly there.
            bool moved = false;
            for (std::size_t k = 0; k < terms; ++k) {
                double& c = poles[k];
                c *= it.x0;
                const bool inside = c >= points.poleLow && c <= points.poleHigh;
                const double edge = static_cast<int>(k) < it.held ? lowEdge : highEdge;
                if (inside || (c != edge && std::fabs(c - edge) <= 1e-9 * std::fabs(edge))) {
                    c = inside ? (static_cast<int>(k) < it.held ? lowEdge : highEdge) : edge;
                    moved = true;
                }
            }
            if (moved) {
                std::array<double, kMaxSellmeierTerms> scaled{};
                for (std::size_t k = 0; k < terms; ++k) scaled[k] = poles[k] / it.x0;
                if (!coefficientsOf(scaled, m, it.held, q)) continue;
            }
            if (!SellmeierWithPoles(points, poles, m, trial, it.current.chisq)) {
                // Sound at the points but no better: refused as it is.
                if (trial.chisq >= it.current.chisq) {
                    it.trialChisq = trial.chisq;
                    break;
                }
                continue;
            }
            it.trialChisq = trial.chisq;
            if (trial.chisq < it.current.chisq) {
                it.q = q;
                it.current = trial;
                it.lambda = std::max(it.lambda * 0.1, 1e-15);
                return MarquardtOutcome::kAccepted;
            }
            break;
        }
    }
    it.lambda *= 10;
    return MarquardtOutcome::kRejected;
}
