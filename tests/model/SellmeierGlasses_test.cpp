// The Sellmeier fit on the materials designers bring: glasses and crystals
// of many families from public catalogues at the lines designers type them
// at, exact, rounded and noisy, and tabulated measurements as typed from a
// public database. Every fit must end without a question with a formula a
// designer can use: no pole near the points, n > 1 and every |B| at most
// 100, residuals within the points' precision or within a little of the best
// sound formula computed apart, and, where the points determine the formula,
// the published curve between them.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "model/GlassData.h"
#include "model/IndexFit.h"
#include "support/PublishedGlasses.h"
#include "support/ScriptedBoxes.h"
#include "support/SellmeierReference.h"

namespace {

// The spectral lines of the catalogues and wavelengths of the infrared
// tables (nm); a material's catalogue set holds those in its range.
const std::vector<float> kCatalogueLines{
    365.0146f, 404.6561f, 435.8343f, 479.9914f, 486.1327f, 546.074f, 587.5618f, 643.8469f, 656.2725f, 706.5188f,
    852.11f,   1013.98f,  1060.0f,   1529.582f, 1970.09f, 2325.42f, 3000,      3500,      4000,      5000,
    6000,      7000,      8000,      9000,      10000,     10600,     12000,     14000,     16000,     18000};
// Eight visible lines of a measurement, and a melt certificate's seven
// (g F' F e d C' C) and six (g F e d C' C).
const std::vector<float> kVisibleLines{404.6561f, 435.8343f, 479.9914f, 486.1327f,
                                       546.074f,  587.5618f, 643.8469f, 656.2725f};
const std::vector<float> kMeltSeven{435.8343f, 479.9914f, 486.1327f, 546.074f, 587.5618f, 643.8469f, 656.2725f};
const std::vector<float> kMeltSix{435.8343f, 486.1327f, 546.074f, 587.5618f, 643.8469f, 656.2725f};

struct LineSet {
    std::string name;
    std::vector<float> nm;
};

std::vector<LineSet> lineSetsOf(const PublishedGlass& g) {
    std::vector<float> catalogue;
    for (float nm : kCatalogueLines)
        if (nm >= g.lowUm * 1000 && nm <= g.highUm * 1000) catalogue.push_back(nm);
    std::vector<LineSet> sets{{"catalogue lines", catalogue}};
    if (g.infrared) {
        // Every other one of those: fewer points over the same band.
        std::vector<float> fewer;
        for (std::size_t i = 0; i < catalogue.size(); i += 2) fewer.push_back(catalogue[i]);
        if (fewer.back() != catalogue.back()) fewer.push_back(catalogue.back());
        sets.push_back({"every other catalogue line", fewer});
    } else {
        sets.push_back({"8 visible lines", kVisibleLines});
        sets.push_back({"melt certificate, 7 lines", kMeltSeven});
        sets.push_back({"melt certificate, 6 lines", kMeltSix});
    }
    return sets;
}

// How the indices are typed: exact, or rounded to some decimals, after
// ±3e-6 of measurement noise or not, kept in single precision as the editor
// keeps typed numbers or not.
struct Variant {
    const char* name;
    int decimals;  // 0: exact
    double noise;
    bool single;
};
const Variant kVariants[] = {
    {"exact", 0, 0, false},         {"4 decimals", 4, 0, false},
    {"5 decimals", 5, 0, false},    {"6 decimals", 6, 0, false},
    {"5 decimals, typed", 5, 0, true}, {"noisy, 5 decimals", 5, 3e-6, false},
    {"noisy, 6 decimals", 6, 3e-6, false}, {"noisy, 6 decimals, typed", 6, 3e-6, true},
};

double xOf(float nm) {
    const double L = static_cast<float>(nm * 0.001);
    return L * L;
}

double sellmeierIndex(std::span<const double> a, std::size_t m, double x) {
    double n2 = 1;
    for (std::size_t k = 0; k < m; ++k) n2 += a[k] * x / (x - a[k + m]);
    return std::sqrt(n2);
}

// A repeatable noise in [−1, 1].
double noiseAt(unsigned& seed) {
    seed = seed * 1103515245u + 12345u;
    return static_cast<double>((seed >> 8) % 2001) / 1000.0 - 1;
}

MeasuredData pointsAt(const std::vector<float>& nm, const std::vector<double>& n) {
    MeasuredData m{};
    for (std::size_t i = 1; i <= nm.size(); ++i) {
        m.indexWavelength[i] = nm[i - 1];
        m.indexWavelengthUm[i] = static_cast<float>(nm[i - 1] * 0.001);
        m.weight[i] = 1;
        m.index[i] = n[i - 1];
        m.indexSquared[i] = n[i - 1] * n[i - 1];
    }
    return m;
}

struct Fit {
    bool ok = false;
    GlassDefinition def;
    MeasuredData data;
    double largest = 0;
};

Fit fit(const MeasuredData& points, std::size_t count, int terms, const GlassDefinition* start, ScriptedBoxes& boxes) {
    Fit f;
    f.data = points;
    std::string report;
    const GlassDefinition none;
    f.ok = FitSellmeier(static_cast<std::int16_t>(count), static_cast<std::int16_t>(terms), report, f.def, f.data,
                        start ? *start : none, start != nullptr, true, boxes);
    f.def.formulaType = terms == 3 ? kSellmeier : kSellmeierPlus;
    for (std::size_t i = 1; i <= count; ++i) f.largest = std::max(f.largest, std::fabs(f.data.residual[i]));
    return f;
}

std::array<double, 10> termsOf(const Fit& f, int terms) {
    std::array<double, 10> a{};
    std::copy_n(f.def.coefficients.begin(), 2 * terms, a.begin());
    return a;
}

// What a fit's largest residual may be when it is not within the points'
// precision: a little more than that of the best least-squares optimum found
// apart from the fit, from the optimum near the published formula (three
// terms) and from the fit's own end. A fit at an optimum at least as good as
// the one near the published formula is held to its own, any other to that
// one.
double allowedBesides(const std::vector<double>& x, const std::vector<double>& n, const SellmeierOptimum& near,
                      const Fit& f) {
    const int terms = f.def.formulaType == kSellmeier ? 3 : 5;
    const std::array<double, 10> own = termsOf(f, terms);
    const SellmeierOptimum atOwn = SellmeierOptimumApart(x, n, terms, std::span(&own, 1), {false, 300});
    return 1.1 * (atOwn.found && atOwn.chisq <= near.chisq ? atOwn.largest : near.largest);
}

// What a designer asks of any formula over the span lo..hi nm of its
// points: no pole within 2 % of the span, every |B| at most 100, n > 1.
void expectUsable(const Fit& f, int terms, float lo, float hi) {
    const auto m = static_cast<std::size_t>(terms);
    const double poleLow = xOf(lo) * 0.98 * 0.98 * (1 - 1e-9), poleHigh = xOf(hi) * 1.02 * 1.02 * (1 + 1e-9);
    for (std::size_t k = 0; k < m; ++k) {
        EXPECT_LE(std::fabs(f.def.coefficients[k]), 100) << "B" << k + 1;
        const double c = f.def.coefficients[k + m];
        EXPECT_FALSE(c > poleLow && c < poleHigh) << "a pole at " << std::sqrt(std::fabs(c)) * 1000 << " nm";
    }
    for (int j = 0; j <= 400; ++j) {
        const float nm = lo + (hi - lo) * static_cast<float>(j) / 400;
        bool ok = false;
        const double n = EvaluateIndex(f.def, nm, f.def.formulaType, ok);
        ASSERT_TRUE(ok && n > 1) << nm << " nm";
    }
}

}  // namespace

// Catalogue formulas of 34 glasses and crystals at the lines designers type:
// the catalogue lines over each material's range (infrared crystals over
// their own band), eight visible lines and a melt certificate's seven and
// six; exact, rounded to 4, 5 and 6 decimals, noisy, and as typed; three
// and five terms; from the fit's own start and from the published formula.
TEST(SellmeierGlassesTest, PublishedFormulasAtTheLinesDesignersType) {
    for (const PublishedGlass& g : PublishedGlasses()) {
        const std::array<double, 10> published{g.a[0], g.a[1], g.a[2], g.a[3], g.a[4], g.a[5]};
        GlassDefinition start3, start5;
        const std::array<double, 10> five{g.a[0], g.a[1], g.a[2], 0, 0, g.a[3], g.a[4], g.a[5], g.a[3] / 2, g.a[5] * 10};
        for (std::size_t k = 0; k < 10; ++k) {
            start3.coefficients[k] = published[k];
            start5.coefficients[k] = five[k];
        }
        for (const LineSet& lines : lineSetsOf(g)) {
            const std::size_t count = lines.nm.size();
            const float lo = lines.nm.front(), hi = lines.nm.back();
            std::vector<double> x(count);
            for (std::size_t i = 0; i < count; ++i) x[i] = xOf(lines.nm[i]);
            unsigned seed = 7u * static_cast<unsigned>(count) + static_cast<unsigned>(g.a[0] * 1e6);
            for (const Variant& v : kVariants) {
                std::vector<double> n(count);
                for (std::size_t i = 0; i < count; ++i) {
                    n[i] = sellmeierIndex(g.a, 3, x[i]) + v.noise * noiseAt(seed);
                    if (v.decimals) n[i] = std::round(n[i] * std::pow(10.0, v.decimals)) / std::pow(10.0, v.decimals);
                    if (v.single) n[i] = static_cast<float>(n[i]);
                }
                const MeasuredData points = pointsAt(lines.nm, n);
                const double halfUnit = v.decimals ? 0.5 * std::pow(10.0, -v.decimals) : 0;
                const double precision = std::max(halfUnit + v.noise, 1e-9);
                std::optional<SellmeierOptimum> near;
                const double tolerance =
                    v.decimals ? std::max(10 * std::pow(10.0, -v.decimals), 20 * v.noise) : 1e-8;
                for (int terms : {3, 5}) {
                    for (bool fromPublished : {false, true}) {
                        SCOPED_TRACE(std::string(g.name) + ", " + lines.name + ", " + v.name + ", " +
                                     std::to_string(terms) + " terms" +
                                     (fromPublished ? ", from the published formula" : ""));
                        ScriptedBoxes boxes;
                        const Fit f = fit(points, count, terms, fromPublished ? (terms == 3 ? &start3 : &start5) : nullptr,
                                          boxes);
                        ASSERT_TRUE(f.ok);
                        EXPECT_TRUE(boxes.shown().empty());
                        if (f.largest > precision) {
                            if (!near) near = SellmeierOptimumApart(x, n, 3, std::span(&published, 1), {false, 300});
                            EXPECT_LE(f.largest, allowedBesides(x, n, *near, f));
                        }
                        expectUsable(f, terms, lo, hi);
                        if (count < static_cast<std::size_t>(2 * terms + 2)) continue;
                        // Points that determine the formula give the published curve.
                        double worst = 0;
                        for (int j = 0; j <= 400; ++j) {
                            const float nm = lo + (hi - lo) * static_cast<float>(j) / 400;
                            bool ok = false;
                            worst = std::max(worst, std::fabs(EvaluateIndex(f.def, nm, f.def.formulaType, ok) -
                                                              sellmeierIndex(g.a, 3, xOf(nm))));
                        }
                        EXPECT_LE(worst, tolerance);
                    }
                }
            }
        }
    }
}

// Tabulated measurements of glasses and crystals, typed as printed: from the
// fit's own start, three and five terms end within a little of the best sound
// formula computed apart, or within the points' precision.
TEST(SellmeierGlassesTest, MeasuredSetsEndAtTheirOptimum) {
    for (const MeasuredSet& set : MeasuredSets()) {
        const std::size_t count = set.points.size();
        std::vector<float> nm(count);
        std::vector<double> x(count), n(count);
        int decimals = 0;
        for (std::size_t i = 0; i < count; ++i) {
            nm[i] = static_cast<float>(set.points[i].first * 1000);
            x[i] = xOf(nm[i]);
            n[i] = static_cast<float>(set.points[i].second);
            const std::string printed = std::to_string(set.points[i].second);
            const std::string digits = printed.substr(0, printed.find_last_not_of('0') + 1);
            decimals = std::max(decimals, static_cast<int>(digits.size() - digits.find('.') - 1));
        }
        const MeasuredData points = pointsAt(nm, n);
        for (int terms : {3, 5}) {
            SCOPED_TRACE(std::string(set.name) + ", " + std::to_string(terms) + " terms");
            ScriptedBoxes boxes;
            const Fit f = fit(points, count, terms, nullptr, boxes);
            ASSERT_TRUE(f.ok);
            EXPECT_TRUE(boxes.shown().empty());
            const std::array<double, 10> own = termsOf(f, terms);
            const SellmeierOptimum optimum = SellmeierOptimumApart(x, n, terms, std::span(&own, 1));
            ASSERT_TRUE(optimum.found);
            EXPECT_LE(f.largest, std::max({0.5 * std::pow(10.0, -decimals), 1.1 * optimum.largest, 1e-9}));
            expectUsable(f, terms, nm.front(), nm.back());
        }
    }
}

// A dense flint at ten catalogue lines to five decimals: the fit reproduces
// them as its own catalogue formula does, within half a unit.
TEST(SellmeierGlassesTest, DenseFlintAtTenCatalogueLines) {
    const std::vector<float> nm{365.01f, 404.66f, 435.8343f, 479.9914f, 486.1327f,
                                546.074f, 587.5618f, 643.8469f, 656.2725f, 1013.98f};
    const std::vector<double> n{1.89703, 1.86436, 1.84707, 1.8297, 1.82775, 1.81265, 1.80518, 1.7975, 1.79609, 1.77517};
    for (int terms : {3, 5}) {
        ScriptedBoxes boxes;
        const Fit f = fit(pointsAt(nm, n), nm.size(), terms, nullptr, boxes);
        ASSERT_TRUE(f.ok) << terms;
        EXPECT_TRUE(boxes.shown().empty());
        EXPECT_LE(f.largest, 0.5e-5) << terms;
        expectUsable(f, terms, nm.front(), nm.back());
    }
}

// Six exact points from the ultraviolet to the far infrared (0.23 to 8.8
// µm): the fit finds the formula they come from, not the first one its
// start reaches.
TEST(SellmeierGlassesTest, AWideInfraredRangeFromSixExactPoints) {
    const std::array<double, 6> source{1.19098, 0.0693016, 1.42454, 0.00702366, 0.0265533, 1450.64};
    const std::vector<float> nm{228.7f, 400.0f, 1000.0f, 2500.0f, 5000.0f, 8802.0f};
    std::vector<double> n;
    for (float w : nm) n.push_back(sellmeierIndex(source, 3, xOf(w)));
    ScriptedBoxes boxes;
    const Fit f = fit(pointsAt(nm, n), nm.size(), 3, nullptr, boxes);
    ASSERT_TRUE(f.ok);
    EXPECT_TRUE(boxes.shown().empty());
    EXPECT_LE(f.largest, 1e-9);
    expectUsable(f, 3, nm.front(), nm.back());
}
