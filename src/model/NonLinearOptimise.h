// The Levenberg-Marquardt iteration of the Sellmeier fit.
//
// The iteration moves the poles only. For any set of poles the B's are linear
// and are solved by least squares (variable projection), so each step sees
// the best formula the poles allow, and a valley along which terms trade
// strength against each other cannot slow it down. The poles themselves are
// moved as the coefficients of the denominator of
//   Σ Bi·s/(s − ci) = s·P(s)/Q(s),   Q(s) = Σ qk·s^k (k = 0..m),
// in s = x/x0 (x0 the geometric middle of the range): two poles that
// approach each other, or a pole that leaves for infinity, are ordinary
// points of Q's coefficients. One coefficient is held at 1, that of s^u with
// u the number of poles below the band: the one that two ultraviolet poles
// meeting, or an infrared pole leaving, never make 0.
//
// Only sound formulas are ever accepted: m distinct real poles, none inside
// the band around the range, every |B| at most kLargestSellmeierB and n > 1
// all over the range. A step that takes a pole into the band stops it at the
// band's edge, and later steps keep it there while they would take it
// further in; a B the points would make stronger than the bound is held at
// the bound; a step to anything else unsound is refused like one that
// raises the sum of squares.
#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <span>

#include "model/GlassRecord.h"
#include "model/MatrixCalcs.h"

constexpr int kMaxSellmeierTerms = 5;
// Terms stronger than this only cancel each other: they reproduce the points
// and nothing else, and multiply every rounding of their reader.
constexpr double kLargestSellmeierB = 100;

// The points of one fit, the range its formula must hold over, which spans
// the points, and the band no pole may enter, which holds the range.
struct SellmeierPoints {
    std::span<const double> x;  // L², µm²
    std::span<const double> y;  // n² − 1
    double xLow = 0, xHigh = 0;
    double poleLow = 0, poleHigh = 0;
};

// A sound formula of m terms and what the next step is built from.
struct SellmeierTrial {
    int m = 0;
    std::array<double, kMaxSellmeierTerms> b{}, c{};  // B's and poles (µm²), poles ascending
    double chisq = 0;
    std::array<double, kMaxIndexPoints> model{};  // Σ Bi·x/(x − Ci) at the points
    // The columns x/(x − Ci) of the B's not held at the bound, made
    // orthonormal, point by point, for the step's projection.
    int free = 0;
    std::array<std::array<double, kMaxSellmeierTerms>, kMaxIndexPoints> basis{};
};

// Where the iteration stands: the denominator's coefficients, which of them
// is held, the scale, the damping and the formula they make.
struct SellmeierIteration {
    int m = 0;
    int held = 0;
    double x0 = 1;
    std::array<double, kMaxSellmeierTerms + 1> q{};
    double lambda = 0.001;
    SellmeierTrial current;
    double trialChisq = 0;  // of the last step's trial, refused or not; -1 when it was not sound
};

// The m real roots, ascending, of the monic z^m + Σ d[k]·z^k (k < m), by
// Aberth's iteration on the real line from real guesses near them; False
// when it does not settle within a few rounds or ends anywhere but on roots.
bool RealRootsNear(std::span<const double> d, std::size_t m, std::span<const double> guesses, std::span<double> roots);

// y = Σ Bi·x/(x − Ci) of m = ma/2 terms, a = B1..Bm, C1..Cm; dyda[i] = ∂y/∂a[i].
void SellmeierModel(double x, std::span<const double> a, double& y, std::span<double> dyda, int ma);

// Whether the formula of m terms, B's b and poles c (µm²), is sound over the
// points' range and band; when it is, model receives its values at the points and
// chisq their sum of squares.
bool SellmeierFormulaSound(const SellmeierPoints& points, std::span<const double> b, std::span<const double> c, int m,
                           std::span<double> model, double& chisq);

// The sound formula with these poles (µm², any order), its B's solved by
// least squares; False when there is none, or when its sum of squares is not
// below above (trial.chisq then holds it).
bool SellmeierWithPoles(const SellmeierPoints& points, std::span<const double> poles, int m, SellmeierTrial& trial,
                        double above = std::numeric_limits<double>::infinity());

// Starts the iteration at the given poles (µm²); False when they make no
// sound formula.
bool StartSellmeierIteration(const SellmeierPoints& points, std::span<const double> poles, int m,
                             SellmeierIteration& it);

// The curvature matrix alpha (1-based, m × m) and beta of the free
// coefficients at the current formula, for the step that best lowers the sum
// of squares when the B's follow the poles.
void MarquardtCoefficients(const SellmeierPoints& points, const SellmeierIteration& it, MatrixD& alpha,
                           std::span<double> beta);

enum class MarquardtOutcome { kAccepted, kRejected };

// One damped step: accepted when it leads to a sound formula with a smaller
// sum of squares (a pole the step takes into the band stays at its edge; a
// trial that is still not sound is shortened, halving it a few times), which
// becomes current and divides lambda by 10; otherwise lambda is multiplied by
// 10. A step matrix that cannot be solved counts as rejected.
MarquardtOutcome MarquardtStep(const SellmeierPoints& points, SellmeierIteration& it);
