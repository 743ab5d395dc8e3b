#include "model/IndexFit.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <string_view>
#include <system_error>
#include <vector>

#include "model/MatrixCalcs.h"
#include "model/NonLinearOptimise.h"
#include "model/NumberFormat.h"
#include "platform/Boxes.h"

namespace {

const char* const kCrLf = "\r\n";
const char* const kExpPattern = "+0.00000000e+00;-0.00000000e+00";
const char* const kInsufficient = "Insufficient Data Points\r\nAdd More Data";
const char* const kCheckData = "\r\nCheck data or try another polynomial form";

std::string f(const GlassDefinition& def, int slot) {
    return Format(def.coefficients[static_cast<std::size_t>(slot)], kExpPattern);
}
std::string t(const GlassDefinition& def, int slot) {
    return GeneralText(def.coefficients[static_cast<std::size_t>(slot)]);
}

// "A0:   " .. "C5:   "; appended piece by piece (GCC 12 warns falsely on
// "A" + std::to_string(i)).
std::string label(char letter, int i) {
    std::string s(1, letter);
    s += static_cast<char>('0' + i);
    s += ":   ";
    return s;
}

// x^e for e = -10..8, by products so that no pow() call is paid per point.
struct Powers {
    std::array<double, 19> p;
    explicit Powers(double x) {
        p[10] = 1;
        const double inv = 1.0 / x;
        for (int k = 1; k <= 8; ++k) p[static_cast<std::size_t>(10 + k)] = p[static_cast<std::size_t>(9 + k)] * x;
        for (int k = 1; k <= 10; ++k) p[static_cast<std::size_t>(10 - k)] = p[static_cast<std::size_t>(11 - k)] * inv;
    }
    double operator[](int e) const { return p[static_cast<std::size_t>(10 + e)]; }
};

// One linear fit: its basis as exponents of x = L², and how it reports.
struct LinearForm {
    int m;
    std::array<int, 10> exponents;
    const char* failure;
    std::string (*report)(const GlassDefinition&, const std::string&);
};

const LinearForm kCauchyForm{3, {0, -1, -2}, "Failed to fit Cauchy Polynomial", CauchyReport};
const LinearForm kSchottForm{6, {0, 1, -1, -2, -3, -4}, "Failed to fit Schott Polynomial", SchottReport};
const LinearForm kExtendedSchottForm{
    10, {-5, -4, -3, -2, -1, 0, 1, 2, 3, 4}, "Failed to fit Extended Schott Polynomial", ExtendedSchottReport};

// The weighted least-squares coefficients of the form for points (L in µm,
// n², weight), by orthogonal factors in the variable L²/x0 (x0 the geometric
// middle of the points' L²): well conditioned from a range of a few nm to one
// of tens of µm, where the normal equations lose what the points hold. Points
// of weight 0 are left out. False when the points determine no solution
// (fewer distinct weighted wavelengths than terms among them), or when a
// weight is negative or not a number.
bool solveLinearForm(const LinearForm& form, std::span<const double> L, std::span<const double> nSquared,
                     std::span<const float> weight, std::span<double> c) {
    const auto m = static_cast<std::size_t>(form.m);
    const auto& exponents = form.exponents;
    std::vector<std::size_t> rows;
    double xMin = 0, xMax = 0;
    for (std::size_t i = 0; i < L.size(); ++i) {
        if (!std::isfinite(weight[i]) || weight[i] < 0) return false;
        if (weight[i] == 0) continue;
        const double x = L[i] * L[i];
        xMin = rows.empty() ? x : std::min(xMin, x);
        xMax = rows.empty() ? x : std::max(xMax, x);
        rows.push_back(i);
    }
    if (rows.size() < m) return false;
    // In s = x/x0 the basis stays near 1 at the middle of the range whatever
    // its width; the solution d(k) of s^e(k) is c(k)·x0^e(k).
    const double x0 = std::sqrt(xMin * xMax);
    if (!(x0 > 0) || !std::isfinite(x0)) return false;
    std::vector<double> a(rows.size() * m), y(rows.size());
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const std::size_t i = rows[r];
        const double root = std::sqrt(static_cast<double>(weight[i]));
        const Powers s(L[i] * L[i] / x0);
        for (std::size_t k = 0; k < m; ++k) a[r * m + k] = root * s[exponents[k]];
        y[r] = root * nSquared[i];
    }
    std::array<double, 10> d{};
    if (!SolveLeastSquares(a, static_cast<int>(rows.size()), static_cast<int>(m), y, d)) return false;
    const Powers scale(x0);
    for (std::size_t k = 0; k < m; ++k) {
        c[k] = d[k] / scale[exponents[k]];
        if (!std::isfinite(c[k])) return false;
    }
    return true;
}

bool linearFit(const LinearForm& form, std::int16_t& nTerms, std::int16_t count, std::string& report,
               GlassDefinition& definition, MeasuredData& data, IBoxes& boxes) {
    const int m = form.m;
    nTerms = static_cast<std::int16_t>(m);
    if (count < m) {
        boxes.show(kBoxPlain, kInsufficient);
        return false;
    }
    auto fail = [&]() {
        boxes.show(kBoxPlain, std::string(form.failure) + kCheckData);
        return false;
    };
    if (count > kMaxIndexPoints) return fail();

    const auto n = static_cast<std::size_t>(count);
    std::array<double, kMaxIndexPoints> L{}, n2{};
    std::array<float, kMaxIndexPoints> w{};
    for (std::size_t i = 0; i < n; ++i) {
        L[i] = data.indexWavelengthUm[i + 1];
        n2[i] = data.indexSquared[i + 1];
        w[i] = data.weight[i + 1];
    }
    std::array<double, 10> c{};
    if (!solveLinearForm(form, std::span<const double>(L.data(), n), std::span<const double>(n2.data(), n),
                         std::span<const float>(w.data(), n), c))
        return fail();

    // The results go to a copy first: a fault at any point leaves data untouched.
    MeasuredData result = data;
    double sumOfSquares = 0;
    for (int i = 1; i <= count; ++i) {
        const auto pi = static_cast<std::size_t>(i);
        const double Lum = data.indexWavelengthUm[pi];
        const Powers x(Lum * Lum);
        double v = 0;
        for (int k = 0; k < m; ++k) v += c[static_cast<std::size_t>(k)] * x[form.exponents[static_cast<std::size_t>(k)]];
        if (!std::isfinite(v) || v < 0) return fail();
        result.fittedIndex[pi] = std::sqrt(v);
        if (data.weight[pi] != 0) {
            result.residual[pi] = data.index[pi] - result.fittedIndex[pi];
            sumOfSquares += result.residual[pi] * result.residual[pi];
        }
    }
    if (!std::isfinite(sumOfSquares)) return fail();
    result.sumOfSquares = sumOfSquares;

    data = result;
    StoreCoefficients(definition, std::span<const double>(c.data(), static_cast<std::size_t>(m)));
    report = form.report(definition, "");
    return true;
}

// --- The Sellmeier fit ---

// The start poles when none are given (µm²): poles near 56 nm, 114 nm and
// 12 µm.
constexpr std::array<double, 3> kStartPoles{0.00314818243, 0.0129910178, 143.604779};
// The poles of a typical flint and a typical crown: starts of the search
// besides the default one.
constexpr std::array<std::array<double, 3>, 2> kTypicalPoles{{{0.012, 0.05, 150}, {0.006, 0.02, 100}}};
// No pole stands nearer the points than this part of the wavelength of the
// nearer end of their span: a pole closer in is a narrow spike that
// reproduces one point and nothing between.
constexpr double kPoleClearance = 0.02;
// Poles at least this far from the band (relative, in wavelength) are far
// enough: where formulas reproduce the points equally well, the fit prefers
// poles up to this far out.
constexpr double kClearEnough = 0.25;
// A term weaker than this part of the strongest, its pole nearer the points
// than far enough, is a spike: it bends the curve at an end of the range
// alone. A formula with one is kept only where it lowers the largest
// residual below this part of the best without one.
constexpr double kWeakTerm = 1e-3;
constexpr double kSpikeGain = 0.9;
// The search's places for poles: below the band at these parts of its lower
// end, above it at these multiples of its upper end (in wavelength).
constexpr std::array<double, 5> kPlacesBelow{-0.5, 0.15, 0.3, 0.5, 0.75};
constexpr std::array<double, 4> kPlacesAbove{1.3, 3, 10, 40};
// A pole this many times farther out than the band's upper end makes its
// term a mere slope in x.
constexpr double kFarPole = 1e4;
// The best choices of places of each kind that are searched from.
constexpr std::size_t kPerKind = 2;
// The places, the same way, of the two poles five terms add to three.
constexpr std::array<double, 5> kExtraPlaces{0.25, 0.6, 0.85, 1.2, 3};
// The steps each iteration of the search may take; they never ask, and an
// iteration that has not settled by then is carried on only when it ends
// best.
constexpr int kSearchSteps = 25;
// The five-term iterations never ask either: every formula they reach is
// sound and no worse than where they started, and once the two extra terms
// only trade strength along the points the fit would crawl for hundreds of
// steps for nothing a designer could use. They end after this many steps with
// the best formula reached.
constexpr int kFiveTermSteps = 30;
// A five-term formula keeps within this many times the three-term answer's
// largest residual (or the points' precision) of that answer's curve, checked
// at this many intervals over the range.
constexpr double kFollow = 4;
constexpr int kFollowChecks = 128;

// An accepted step that lowers the sum of squares by less than this part of
// it ends the iteration. Five terms stop sooner: their two extra terms are
// barely determined by most data.
constexpr double kRelativeStop = 1e-6;
constexpr double kRelativeStop5 = 1e-5;
// An iteration whose last kCrawlSteps steps lowered the sum of squares by
// less than this part of it together ends there.
constexpr std::size_t kCrawlSteps = 8;
constexpr double kCrawl = 1e-3;

// A damping this large with the step still refused: no step lowers the sum
// any more.
constexpr double kStuckDamping = 1e12;
// Indices given with more decimals than this are exact: no residual bound.
constexpr int kMostDecimals = 9;

// The points of one Sellmeier fit.
struct FitPoints {
    std::array<double, kMaxIndexPoints> x{}, y{}, n{};
    std::size_t count = 0;
    SellmeierPoints view;
    double bound = 0;  // half a unit of the indices' last decimal; 0 for exact data
    double floor = 0;  // what rounding leaves of the sum of squares of exact data
};

// The decimals of a number's shortest text, of the single it is when it is
// one (the editor keeps what is typed in single precision); -1 when there is
// no such text.
int decimalsOf(double v) {
    std::array<char, 400> text{};
    const auto full = std::to_chars(text.data(), text.data() + text.size(), v, std::chars_format::fixed);
    if (full.ec != std::errc()) return -1;
    std::ptrdiff_t length = full.ptr - text.data();
    std::array<char, 400> single{};
    if (static_cast<double>(static_cast<float>(v)) == v) {
        const auto shorter = std::to_chars(single.data(), single.data() + single.size(), static_cast<float>(v),
                                           std::chars_format::fixed);
        if (shorter.ec == std::errc() && shorter.ptr - single.data() < length) {
            length = shorter.ptr - single.data();
            std::copy_n(single.data(), length, text.data());
        }
    }
    const std::string_view t(text.data(), static_cast<std::size_t>(length));
    const auto dot = t.find('.');
    return dot == std::string_view::npos ? 0 : static_cast<int>(t.size() - dot - 1);
}

// Half a unit of the last decimal the indices are given in (the most among
// them); 0 when they are given exactly.
double residualBound(std::span<const double> n) {
    int most = 0;
    for (double v : n) {
        const int d = decimalsOf(v);
        if (d < 0 || d > kMostDecimals) return 0;
        most = std::max(most, d);
    }
    return 0.5 * std::pow(10.0, -most);
}

// The range, µm², that the formula must hold over: the points' and the
// definition's wavelength limits where it has them; and the band no pole may
// enter: that range, widened around the points by the clearance.
void rangeOf(const FitPoints& p, const GlassDefinition& definition, SellmeierPoints& view) {
    const auto first = p.x.begin(), last = p.x.begin() + static_cast<std::ptrdiff_t>(p.count);
    const double low = *std::min_element(first, last), high = *std::max_element(first, last);
    view.xLow = view.poleLow = low;
    view.xHigh = view.poleHigh = high;
    view.poleLow *= (1 - kPoleClearance) * (1 - kPoleClearance);
    view.poleHigh *= (1 + kPoleClearance) * (1 + kPoleClearance);
    auto xOfLimit = [](std::int16_t nm) {
        const double L = static_cast<float>(nm * 0.001);
        return L * L;
    };
    if (definition.lowerWavelength > 0) {
        view.xLow = std::min(view.xLow, xOfLimit(definition.lowerWavelength));
        view.poleLow = std::min(view.poleLow, view.xLow);
    }
    if (definition.upperWavelength > 0) {
        view.xHigh = std::max(view.xHigh, xOfLimit(definition.upperWavelength));
        view.poleHigh = std::max(view.poleHigh, view.xHigh);
    }
}

// A formula of the fit: m terms, B's then C's in their slots.
struct Formula {
    int m = 0;
    std::array<double, 10> a{};
    double chisq = 0;
    double largest = 0;    // residual in n
    bool done = false;     // the points reproduced to their precision
    bool settled = true;   // its iteration ended; False when it ran out of steps
    double clearance = 0;  // of its nearest pole from the band, relative, in wavelength
    bool spike = false;    // a weak term with its pole near the points
};

double largestResidual(const FitPoints& p, std::span<const double> model) {
    double largest = 0;
    for (std::size_t i = 0; i < p.count; ++i) largest = std::max(largest, std::fabs(p.n[i] - std::sqrt(1 + model[i])));
    return largest;
}

bool reproduced(const FitPoints& p, double largest, double chisq) {
    return chisq <= p.floor || (p.bound > 0 && largest <= p.bound);
}

// How far a pole keeps from the band, relative, in wavelength, up to far
// enough; one at or below 0 (no real wavelength) is far enough.
double clearanceOf(const FitPoints& p, double c) {
    if (c <= 0) return kClearEnough;
    const double ratio = c < p.view.poleLow ? p.view.poleLow / c : c / p.view.poleHigh;
    return std::min(kClearEnough, std::sqrt(ratio) - 1);
}

// How far the nearest pole keeps from the band.
double clearanceOf(const FitPoints& p, const Formula& f) {
    double nearest = kClearEnough;
    for (std::size_t k = 0; k < static_cast<std::size_t>(f.m); ++k)
        nearest = std::min(nearest, clearanceOf(p, f.a[k + static_cast<std::size_t>(f.m)]));
    return nearest;
}

// Whether a term of no strength beside the others has its pole near the points.
bool spikeOf(const FitPoints& p, const Formula& f) {
    const auto m = static_cast<std::size_t>(f.m);
    double strongest = 0;
    for (std::size_t k = 0; k < m; ++k) strongest = std::max(strongest, std::fabs(f.a[k]));
    for (std::size_t k = 0; k < m; ++k)
        if (clearanceOf(p, f.a[k + m]) < kClearEnough && std::fabs(f.a[k]) < kWeakTerm * strongest) return true;
    return false;
}

// A glass's formula: no B and no pole below 0.
bool glassLike(const Formula& f) {
    return std::all_of(f.a.begin(), f.a.begin() + 2 * f.m, [](double v) { return v >= 0; });
}

// A formula as good as another for its user: both reproduce the points to
// their precision, or its largest residual is hardly larger.
bool asGood(const Formula& f, const Formula& than) {
    return than.done ? f.done : f.largest <= 1.02 * than.largest;
}

// The formula the fit ends with among those it reached: the lowest sum of
// squares, unless another as good is a glass's where it is not, or keeps its
// poles farther from the points; one with a spike only where it reproduces
// the points clearly better than every one without.
const Formula& choose(const std::vector<Formula>& ends) {
    double clean = std::numeric_limits<double>::infinity();
    for (const Formula& f : ends)
        if (!f.spike) clean = std::min(clean, f.largest);
    auto admitted = [clean](const Formula& f) { return !f.spike || f.largest < kSpikeGain * clean; };
    const Formula* best = nullptr;
    for (const Formula& f : ends)
        if (admitted(f) && (!best || f.chisq < best->chisq)) best = &f;
    const Formula* chosen = best;
    auto rank = [](const Formula& f) { return std::pair{glassLike(f), f.clearance}; };
    for (const Formula& f : ends)
        if (admitted(f) && asGood(f, *best) && rank(f) > rank(*chosen)) chosen = &f;
    return *chosen;
}

// The formula of given terms when it is sound.
bool givenFormula(const FitPoints& p, std::span<const double> a, int m, Formula& f) {
    const auto terms = static_cast<std::size_t>(m);
    std::array<double, kMaxIndexPoints> model{};
    const std::span<const double> values(model.data(), p.count);
    if (!SellmeierFormulaSound(p.view, a.first(terms), a.subspan(terms, terms), m,
                               std::span<double>(model.data(), p.count), f.chisq))
        return false;
    f.m = m;
    f.a = {};
    std::copy_n(a.begin(), 2 * terms, f.a.begin());
    f.largest = largestResidual(p, values);
    f.done = reproduced(p, f.largest, f.chisq);
    f.clearance = clearanceOf(p, f);
    f.spike = spikeOf(p, f);
    return true;
}

enum class Iteration { kConverged, kFailed, kStopped };

// Counts the steps of a fit and asks, every 30th, whether to go on.
class StepCounter {
public:
    StepCounter(bool showMessages, IBoxes& boxes) : m_showMessages(showMessages), m_boxes(boxes) {}
    // After a step that did not end the iteration: False to stop.
    bool goOn() {
        const bool ask = m_step % 30 == 0;
        ++m_step;
        if (!ask) return true;
        if (!m_showMessages) return false;
        return m_boxes.show(kBoxInformationYesNo,
                            "Sellmeier seems to be failing to converge\r\ndo you stop searching now") != kAnswerYes;
    }

private:
    int m_step = 1;
    bool m_showMessages;
    IBoxes& m_boxes;
};

// How long an iteration may take: a counted one goes on as long as the user
// lets it; one without a counter stops after its number of steps and keeps
// what it reached.
struct StepBudget {
    StepCounter* counter = nullptr;
    int steps = 0;
};

// The iteration on m terms from the poles (µm², in slot order) until the
// points are reproduced to their precision, a step hardly lowers the sum of
// squares, steps together hardly lower it, or no step lowers it. Its formula
// keeps each pole in the slot of the start pole of the same rank. It can be
// carried on a few steps at a time, so that a search can follow many starts a
// little and the best of them further.
class Descent {
public:
    Descent(const FitPoints& p, std::span<const double> poles, int m) : m_p(p), m_m(m) {
        const auto terms = static_cast<std::size_t>(m);
        for (std::size_t k = 0; k < terms; ++k) m_slot[k] = k;
        std::stable_sort(m_slot.begin(), m_slot.begin() + m,
                         [&](std::size_t i, std::size_t j) { return poles[i] < poles[j]; });
        m_started = StartSellmeierIteration(p.view, poles, m, m_it);
        if (m_started) m_f = formulaOf(m_it.current);
        m_ended = !m_started || m_f.done;
    }
    bool started() const { return m_started; }
    // Ended: reproduced, settled or stuck; not when it only ran out of steps.
    bool ended() const { return m_ended; }
    // The formula reached, settled when the iteration ended.
    Formula formula() const {
        Formula f = m_f;
        f.settled = m_ended;
        return f;
    }
    double chisq() const { return m_f.chisq; }

    // Up to the given number of steps, or as many as the counter allows;
    // False when the user stopped it.
    bool run(StepBudget budget) {
        const double relative = m_m == 5 ? kRelativeStop5 : kRelativeStop;
        for (int steps = 0; !m_ended;) {
            const double before = m_it.current.chisq;
            if (m_taken >= kCrawlSteps && before >= (1 - kCrawl) * m_history[m_taken % kCrawlSteps]) {
                m_ended = true;
                break;
            }
            m_history[m_taken++ % kCrawlSteps] = before;
            const bool accepted = MarquardtStep(m_p.view, m_it) == MarquardtOutcome::kAccepted;
            if (accepted) m_f = formulaOf(m_it.current);
            // A rejected trial that hardly raises the sum: the bottom is flat
            // to rounding.
            const bool converged = accepted ? before - m_it.current.chisq <= relative * m_it.current.chisq
                                            : (m_it.trialChisq >= 0 && m_it.trialChisq - before <= relative * before) ||
                                                  m_it.lambda > kStuckDamping;
            if (converged || m_f.done) {
                m_ended = true;
                break;
            }
            if (budget.counter) {
                if (!budget.counter->goOn()) return false;
            } else if (++steps >= budget.steps) {
                break;
            }
        }
        return true;
    }

private:
    Formula formulaOf(const SellmeierTrial& t) const {
        const auto terms = static_cast<std::size_t>(m_m);
        Formula out;
        out.m = m_m;
        for (std::size_t r = 0; r < terms; ++r) {
            out.a[m_slot[r]] = t.b[r];
            out.a[m_slot[r] + terms] = t.c[r];
        }
        out.chisq = t.chisq;
        out.largest = largestResidual(m_p, std::span<const double>(t.model.data(), m_p.count));
        out.done = reproduced(m_p, out.largest, t.chisq);
        out.clearance = clearanceOf(m_p, out);
        out.spike = spikeOf(m_p, out);
        return out;
    }

    const FitPoints& m_p;
    int m_m;
    std::array<std::size_t, kMaxSellmeierTerms> m_slot{};
    SellmeierIteration m_it;
    Formula m_f;
    bool m_started = false;
    bool m_ended = true;
    std::array<double, kCrawlSteps> m_history{};
    std::size_t m_taken = 0;
};

// The iteration from the poles (slot order) within the budget; on kConverged
// f holds the formula it reached.
Iteration iterate(const FitPoints& p, std::span<const double> poles, int m, Formula& f, StepBudget budget) {
    Descent d(p, poles, m);
    if (!d.started()) return Iteration::kFailed;
    if (!d.run(budget)) return Iteration::kStopped;
    f = d.formula();
    return Iteration::kConverged;
}

// How a search follows its starts: each round carries on the best so many
// of them (by their sums of squares so far) for so many steps.
struct Round {
    std::size_t keep;
    int steps;
};
using Schedule = std::array<Round, 3>;
// Three terms: every start a few steps, the best four some more, the best
// two to the end. Five terms likewise from their many more starts.
constexpr Schedule kThreeTermRounds{{{99, 3}, {4, 8}, {2, 24}}};
constexpr Schedule kFiveTermRounds{{{99, 2}, {3, 6}, {2, 18}}};

// The formulas reached from the starts (poles in slot order) by the schedule.
std::vector<Formula> searchFrom(const FitPoints& p, const std::vector<std::array<double, 5>>& starts, int m,
                                const Schedule& rounds) {
    std::vector<Descent> all;
    all.reserve(starts.size());
    for (const auto& poles : starts) {
        all.emplace_back(p, std::span<const double>(poles.data(), static_cast<std::size_t>(m)), m);
        if (!all.back().started()) all.pop_back();
    }
    std::vector<Descent*> going;
    for (auto& d : all) going.push_back(&d);
    for (const Round& round : rounds) {
        std::stable_sort(going.begin(), going.end(),
                         [](const Descent* a, const Descent* b) { return a->chisq() < b->chisq(); });
        if (going.size() > round.keep) going.resize(round.keep);
        for (Descent* d : going) d->run({nullptr, round.steps});
    }
    std::vector<Formula> ends;
    for (const auto& d : all) ends.push_back(d.formula());
    return ends;
}

// The poles of a formula in its slot order.
std::array<double, kMaxSellmeierTerms> polesOf(const Formula& f) {
    std::array<double, kMaxSellmeierTerms> c{};
    std::copy_n(f.a.begin() + f.m, f.m, c.begin());
    return c;
}

// The three-term answer. The iteration from the given poles, then the one
// from the default poles, ends the fit at once where it reproduces the points
// to their precision with a glass's formula whose poles keep clear of the
// points. Otherwise the search goes on from the poles of typical glasses and
// from the best places for poles below and above the points, and ends with
// the best formula any of them reached (see choose), carried on until it
// settles, asking every 30 steps.
Iteration threeTerms(const FitPoints& p, const std::array<double, 3>* given, StepCounter& counter, Formula& f) {
    std::vector<Formula> ends;
    auto search = [&](std::span<const double> poles) {
        Formula end;
        if (iterate(p, poles, 3, end, {nullptr, kSearchSteps}) == Iteration::kConverged) ends.push_back(end);
    };
    auto enough = [&] {
        const Formula& e = ends.back();
        return e.done && glassLike(e) && e.clearance >= kClearEnough;
    };
    if (given) {
        search(*given);
        if (!ends.empty() && enough()) {
            f = ends.back();
            return Iteration::kConverged;
        }
    }
    const std::size_t before = ends.size();
    search(kStartPoles);
    if (ends.size() > before && enough()) {
        f = ends.back();
        return Iteration::kConverged;
    }
    // The poles of typical glasses, and every choice of three places, two
    // below the band and one above, three below (one of them at no real
    // wavelength or not), or one below and two above: the B's these poles
    // call for are solved at once, and the best two choices of each kind
    // are searched from.
    std::vector<std::array<double, 5>> starts;
    for (const auto& poles : kTypicalPoles) starts.push_back({poles[0], poles[1], poles[2]});
    const double below = std::sqrt(p.view.poleLow), above = std::sqrt(p.view.poleHigh);
    std::array<double, kPlacesBelow.size() + kPlacesAbove.size()> places{};
    for (std::size_t k = 0; k < kPlacesBelow.size(); ++k)
        places[k] = std::copysign(std::pow(kPlacesBelow[k] * below, 2), kPlacesBelow[k]);
    for (std::size_t k = 0; k < kPlacesAbove.size(); ++k)
        places[kPlacesBelow.size() + k] = std::pow(kPlacesAbove[k] * above, 2);
    using Scored = std::pair<double, std::array<double, 5>>;
    std::array<std::array<std::optional<Scored>, kPerKind>, 5> best;
    for (std::size_t i = 0; i < places.size(); ++i)
        for (std::size_t j = i + 1; j < places.size(); ++j)
            for (std::size_t k = j + 1; k < places.size(); ++k) {
                const std::array<double, 5> poles{places[i], places[j], places[k]};
                SellmeierTrial trial;
                if (!SellmeierWithPoles(p.view, std::span<const double>(poles.data(), 3), 3, trial)) continue;
                const std::size_t under =
                    (i < kPlacesBelow.size()) + (j < kPlacesBelow.size()) + (k < kPlacesBelow.size());
                auto& kind = best[under == 3 && places[i] < 0 ? 4 : under];
                std::optional<Scored> next = Scored{trial.chisq, poles};
                for (auto& slot : kind)
                    if (!slot || next->first < slot->first) std::swap(slot, next);
            }
    for (std::size_t kind = 1; kind < best.size(); ++kind)
        for (const auto& slot : best[kind])
            if (slot) starts.push_back(slot->second);
    for (const Formula& end : searchFrom(p, starts, 3, kThreeTermRounds)) ends.push_back(end);
    if (ends.empty()) return Iteration::kFailed;

    f = choose(ends);
    // A pole pressed against the points, or one gone so far that its term
    // is a mere slope, may only be where the search started from: the same
    // formula with that pole in the middle distance below or above the points
    // is searched too, and kept where it does as well.
    const Formula found = f;
    for (std::size_t k = 0; k < 3; ++k) {
        const double c = found.a[k + 3];
        auto poles = polesOf(found);
        if (std::fabs(c) > kFarPole * p.view.poleHigh) {
            for (double times : {4, 25}) {
                poles[k] = times * p.view.poleHigh;
                search(std::span<const double>(poles.data(), 3));
            }
        } else if (clearanceOf(p, c) < kClearEnough) {
            poles[k] = c < p.view.poleLow ? 0.25 * p.view.poleLow : 9 * p.view.poleHigh;
            search(std::span<const double>(poles.data(), 3));
        }
    }
    f = choose(ends);
    if (f.done || f.settled) return Iteration::kConverged;
    Formula on;
    const auto poles = polesOf(f);
    const Iteration outcome = iterate(p, std::span<const double>(poles.data(), 3), 3, on, {&counter});
    if (outcome == Iteration::kStopped) return outcome;
    if (outcome == Iteration::kConverged && on.chisq < f.chisq) f = on;
    return Iteration::kConverged;
}

// The three-term answer as five terms: two more of no strength, their poles
// below and above all others, outside the band.
Formula asFiveTerms(const FitPoints& p, const Formula& three) {
    const double lowest = std::min({three.a[3], three.a[4], three.a[5]});
    const double highest = std::max({three.a[3], three.a[4], three.a[5]});
    Formula five = three;
    five.m = 5;
    five.a = {three.a[0], three.a[1], three.a[2], 0, 0, three.a[3], three.a[4], three.a[5],
              lowest > 0 ? lowest / 2 : 2 * lowest - p.view.poleLow,
              highest > p.view.poleHigh ? 10 * highest : 20 * p.view.poleHigh};
    return five;
}

// The five-term answer: the three-term answer as five terms where it
// reproduces the points to their precision; otherwise the best of it, the
// iteration from the given start's poles (its end, given), and the
// iterations from the three-term poles with two more beside them where the
// points may call for them: of no strength outside all others, or at pairs
// of places below and above the band. A five-term formula counts only where
// it follows the three-term curve.
Formula fiveTerms(const FitPoints& p, const Formula& three, const Formula* fromGiven) {
    std::vector<Formula> ends{asFiveTerms(p, three)};
    if (three.done) return ends.front();
    // Two more terms may lower the residuals by following the points closer
    // than three can; two that wander off between the points instead (a
    // spike at the end of the range, two poles cancelling each other) only
    // fit the points' noise.
    const double allowed = kFollow * std::max(three.largest, p.bound);
    auto follows = [&](const Formula& five) {
        for (int g = 0; g <= kFollowChecks; ++g) {
            const double x = p.view.xLow + (p.view.xHigh - p.view.xLow) * g / kFollowChecks;
            double n3 = 1, n5 = 1;
            for (std::size_t k = 0; k < 3; ++k) n3 += three.a[k] * x / (x - three.a[k + 3]);
            for (std::size_t k = 0; k < 5; ++k) n5 += five.a[k] * x / (x - five.a[k + 5]);
            if (!(std::fabs(std::sqrt(n5) - std::sqrt(n3)) <= allowed)) return false;
        }
        return true;
    };
    if (fromGiven && follows(*fromGiven)) ends.push_back(*fromGiven);
    // The three-term poles with two more: of no strength outside all others,
    // or at every pair of places below and above the band.
    std::vector<std::array<double, 5>> starts;
    starts.push_back({ends.front().a[5], ends.front().a[6], ends.front().a[7], ends.front().a[8], ends.front().a[9]});
    const double below = std::sqrt(p.view.poleLow), above = std::sqrt(p.view.poleHigh);
    for (std::size_t i = 0; i < kExtraPlaces.size(); ++i)
        for (std::size_t j = i + 1; j < kExtraPlaces.size(); ++j) {
            auto place = [&](double f) { return std::pow(f * (f < 1 ? below : above), 2); };
            starts.push_back({three.a[3], three.a[4], three.a[5], place(kExtraPlaces[i]), place(kExtraPlaces[j])});
        }
    for (const Formula& end : searchFrom(p, starts, 5, kFiveTermRounds))
        if (follows(end)) ends.push_back(end);
    return choose(ends);
}

std::string fiveTermReport(const GlassDefinition& d) {
    std::string r = "Extend Sellmeier Polynomial Constants";
    r += std::string(kCrLf) + kCrLf;
    for (int i = 0; i < 5; ++i) {
        if (i > 0) r += kCrLf;
        r += label('B', i + 1);
        r += t(d, i);
    }
    r += std::string(kCrLf) + kCrLf;
    for (int i = 0; i < 5; ++i) {
        if (i > 0) r += kCrLf;
        r += label('C', i + 1);
        r += t(d, i + 5);
    }
    return r;
}

}  // namespace

bool FitCauchy(std::int16_t& nTerms, std::int16_t count, std::string& report, GlassDefinition& definition,
               MeasuredData& data, IBoxes& boxes) {
    return linearFit(kCauchyForm, nTerms, count, report, definition, data, boxes);
}

bool FitSchott(std::int16_t& nTerms, std::int16_t count, std::string& report, GlassDefinition& definition,
               MeasuredData& data, IBoxes& boxes) {
    return linearFit(kSchottForm, nTerms, count, report, definition, data, boxes);
}

bool FitExtendedSchott(std::int16_t& nTerms, std::int16_t count, std::string& report, GlassDefinition& definition,
                       MeasuredData& data, IBoxes& boxes) {
    return linearFit(kExtendedSchottForm, nTerms, count, report, definition, data, boxes);
}

std::string SchottFitFailure() { return std::string(kSchottForm.failure) + kCheckData; }

bool FitSchottSamples(std::span<const double> L, std::span<const double> nSquared, std::array<double, 6>& c,
                      IBoxes& boxes) {
    const std::size_t n = std::min(L.size(), nSquared.size());
    if (n < static_cast<std::size_t>(kSchottForm.m)) {
        boxes.show(kBoxPlain, kInsufficient);
        return false;
    }
    const std::vector<float> weights(n, 1.0f);
    if (!solveLinearForm(kSchottForm, L.first(n), nSquared.first(n), weights, c)) {
        boxes.show(kBoxPlain, SchottFitFailure());
        return false;
    }
    return true;
}

bool FitSellmeier(std::int16_t count, std::int16_t nTerms, std::string& report, GlassDefinition& definition,
                  MeasuredData& data, const GlassDefinition& start, bool useStart, bool showMessages, IBoxes& boxes) {
    auto fail = [&]() {
        if (showMessages) boxes.show(kBoxPlain, std::string("Failed to fit Sellmeier Polynomial") + kCheckData);
        return false;
    };
    if (count < nTerms) {
        if (showMessages) boxes.show(kBoxPlain, kInsufficient);
        return false;
    }
    if ((nTerms != 3 && nTerms != 5) || count < 1 || count > kMaxIndexPoints) return fail();

    const int m = nTerms;
    FitPoints p;
    p.count = static_cast<std::size_t>(count);
    double yMax = 0;
    for (std::size_t i = 0; i < p.count; ++i) {
        const double L = data.indexWavelengthUm[i + 1];
        p.x[i] = L * L;
        p.y[i] = data.indexSquared[i + 1] - 1.0;
        p.n[i] = data.index[i + 1];
        if (!std::isfinite(p.x[i]) || !(p.x[i] > 0) || !std::isfinite(p.y[i])) return fail();
        yMax = std::max(yMax, std::fabs(p.y[i]));
    }
    p.view.x = std::span<const double>(p.x.data(), p.count);
    p.view.y = std::span<const double>(p.y.data(), p.count);
    rangeOf(p, definition, p.view);
    p.bound = residualBound(std::span<const double>(p.n.data(), p.count));
    p.floor = static_cast<double>(p.count) * std::pow(16 * std::numeric_limits<double>::epsilon() * yMax, 2);

    Formula result;
    bool found = false;
    // No dispersion: the points are a constant index, n² = 1 + B1, or no
    // index at all.
    double mean = 0;
    for (std::size_t i = 0; i < p.count; ++i) mean += p.y[i];
    mean /= static_cast<double>(p.count);
    std::array<double, 10> constant{mean};
    Formula flat;
    const bool noDispersion = givenFormula(p, constant, m, flat) && flat.done;
    bool notAnIndex = true;
    for (std::size_t i = 0; i < p.count; ++i) notAnIndex = notAnIndex && std::fabs(p.y[i]) <= std::sqrt(p.floor);
    if (noDispersion) {
        result = flat;
        found = true;
    } else if (notAnIndex) {
        return fail();
    }

    StepCounter counter(showMessages, boxes);
    if (!found && m == 3) {
        std::array<double, 3> given{start.coefficients[3], start.coefficients[4], start.coefficients[5]};
        const Iteration outcome = threeTerms(p, useStart ? &given : nullptr, counter, result);
        if (outcome == Iteration::kStopped) return false;
        found = outcome == Iteration::kConverged;
    } else if (!found) {
        // Five terms hold the three: a given start that reproduces the points
        // is kept; else the iteration from it, where it reproduces them,
        // ends the fit; else the five-term search around the three-term
        // answer (see fiveTerms), never worse than that answer.
        std::optional<Formula> fromGiven;
        std::array<double, 3> strongest{};
        if (useStart) {
            Formula given;
            const std::span<const double> terms(start.coefficients.data(), 10);
            if (givenFormula(p, terms, 5, given) && given.done) {
                fromGiven = given;
            } else if (iterate(p, terms.subspan(5), 5, given, {nullptr, kFiveTermSteps}) == Iteration::kConverged) {
                fromGiven = given;
            }
            // The start's three strongest terms, for the three-term answer.
            std::array<std::size_t, 5> order{0, 1, 2, 3, 4};
            std::stable_sort(order.begin(), order.end(), [&](std::size_t i, std::size_t j) {
                return std::fabs(start.coefficients[i]) > std::fabs(start.coefficients[j]);
            });
            std::sort(order.begin(), order.begin() + 3);
            for (std::size_t k = 0; k < 3; ++k) strongest[k] = start.coefficients[order[k] + 5];
        }
        if (fromGiven && fromGiven->done) {
            result = *fromGiven;
            found = true;
        } else {
            Formula three;
            const Iteration outcome = threeTerms(p, useStart ? &strongest : nullptr, counter, three);
            if (outcome == Iteration::kStopped) return false;
            if (outcome == Iteration::kConverged) {
                result = fiveTerms(p, three, fromGiven ? &*fromGiven : nullptr);
                found = true;
            } else if (fromGiven) {
                result = *fromGiven;
                found = true;
            }
        }
    }
    if (!found) return fail();

    const auto ma = static_cast<std::size_t>(2 * m);
    MeasuredData fitted = data;
    double sumOfSquares = 0;
    for (std::size_t i = 1; i <= p.count; ++i) {
        const double L = data.indexWavelengthUm[i];
        const double xi = L * L;
        double s = 1;
        for (std::size_t k = 0; k < static_cast<std::size_t>(m); ++k)
            s += result.a[k] * xi / (xi - result.a[k + static_cast<std::size_t>(m)]);
        if (!std::isfinite(s) || s < 0) return fail();
        fitted.fittedIndex[i] = std::sqrt(s);
        if (data.weight[i] != 0) {
            fitted.residual[i] = data.index[i] - fitted.fittedIndex[i];
            sumOfSquares += fitted.residual[i] * fitted.residual[i];
        }
    }
    if (!std::isfinite(sumOfSquares)) return fail();
    fitted.sumOfSquares = sumOfSquares;

    data = fitted;
    StoreCoefficients(definition, std::span<const double>(result.a.data(), ma));
    report = m == 3 ? SellmeierReport(definition, "") : fiveTermReport(definition);
    return true;
}

void StoreCoefficients(GlassDefinition& definition, std::span<const double> c) {
    definition.coefficients.fill(0);
    for (std::size_t k = 0; k < c.size() && k < definition.coefficients.size(); ++k) definition.coefficients[k] = c[k];
}

std::string CauchyReport(const GlassDefinition& d, const std::string& prefix) {
    return prefix + "Cauchy Polynomial Constants" + kCrLf + kCrLf + "A0:   " + f(d, 0) + kCrLf + "A1:   " + f(d, 1) +
           kCrLf + "A2:   " + f(d, 2);
}

std::string SchottReport(const GlassDefinition& d, const std::string& prefix) {
    std::string r = prefix + "Schott Polynomial Constants" + kCrLf;
    for (int i = 0; i < 6; ++i) {
        r += kCrLf;
        r += label('A', i);
        r += f(d, i);
    }
    return r;
}

std::string ExtendedSchottReport(const GlassDefinition& d, const std::string& prefix) {
    std::string r = prefix + "Extended Schott Polynomial Constants" + kCrLf + kCrLf + "A0:    " + f(d, 5) + kCrLf;
    for (int i = 1; i <= 9; ++i) {
        if (i == 5) r += kCrLf;
        r += kCrLf;
        r += label('A', i);
        r += f(d, i <= 4 ? 5 + i : 9 - i);
    }
    return r;
}

std::string SellmeierReport(const GlassDefinition& d, const std::string& prefix) {
    return prefix + "Sellmeier Polynomial Constants" + kCrLf + kCrLf + "B1:   " + f(d, 0) + kCrLf + "B2:   " +
           f(d, 1) + kCrLf + "B3:   " + f(d, 2) + kCrLf + kCrLf + "C1:   " + f(d, 3) + kCrLf + "C2:   " + f(d, 4) +
           kCrLf + "C3:   " + f(d, 5);
}
