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
#include "support/SellmeierCases.h"
#include "support/ScriptedBoxes.h"
#include "support/SellmeierReference.h"

namespace {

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
    const double poleLow = SellmeierX(lo) * 0.98 * 0.98 * (1 - 1e-9), poleHigh = SellmeierX(hi) * 1.02 * 1.02 * (1 + 1e-9);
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

// Catalogue formulas of 34 glasses and crystals at the lines designers type
// (see SellmeierCases.h); three and five terms; from the fit's own start and
// from the published formula.
TEST(SellmeierGlassesTest, PublishedFormulasAtTheLinesDesignersType) {
    for (const SellmeierCase& c : PublishedSellmeierCases()) {
        const auto& a = c.glass->a;
        const std::array<double, 10> published{a[0], a[1], a[2], a[3], a[4], a[5]};
        GlassDefinition start3, start5;
        const std::array<double, 10> five{a[0], a[1], a[2], 0, 0, a[3], a[4], a[5], a[3] / 2, a[5] * 10};
        for (std::size_t k = 0; k < 10; ++k) {
            start3.coefficients[k] = published[k];
            start5.coefficients[k] = five[k];
        }
        const std::size_t count = c.nm.size();
        const float lo = c.nm.front(), hi = c.nm.back();
        const double halfUnit = c.decimals ? 0.5 * std::pow(10.0, -c.decimals) : 0;
        const double precision = std::max(halfUnit + c.noise, 1e-9);
        std::optional<SellmeierOptimum> near;
        const double tolerance = c.decimals ? std::max(10 * std::pow(10.0, -c.decimals), 20 * c.noise) : 1e-8;
        for (int terms : {3, 5}) {
            for (bool fromPublished : {false, true}) {
                SCOPED_TRACE(c.name + ", " + std::to_string(terms) + " terms" +
                             (fromPublished ? ", from the published formula" : ""));
                ScriptedBoxes boxes;
                const Fit f = fit(c.points, count, terms, fromPublished ? (terms == 3 ? &start3 : &start5) : nullptr,
                                  boxes);
                ASSERT_TRUE(f.ok);
                EXPECT_TRUE(boxes.shown().empty());
                if (f.largest > precision) {
                    if (!near) near = SellmeierOptimumApart(c.x, c.n, 3, std::span(&published, 1), {false, 300});
                    EXPECT_LE(f.largest, allowedBesides(c.x, c.n, *near, f));
                }
                expectUsable(f, terms, lo, hi);
                if (count < static_cast<std::size_t>(2 * terms + 2)) continue;
                // Points that determine the formula give the published curve.
                double worst = 0;
                for (int j = 0; j <= 400; ++j) {
                    const float nm = lo + (hi - lo) * static_cast<float>(j) / 400;
                    bool ok = false;
                    worst = std::max(worst, std::fabs(EvaluateIndex(f.def, nm, f.def.formulaType, ok) -
                                                      SellmeierIndexAt(a, 3, SellmeierX(nm))));
                }
                EXPECT_LE(worst, tolerance);
            }
        }
    }
}

// Tabulated measurements of glasses and crystals, typed as printed: from the
// fit's own start, three and five terms end within a little of the best sound
// formula computed apart, or within the points' precision.
TEST(SellmeierGlassesTest, MeasuredSetsEndAtTheirOptimum) {
    for (const SellmeierCase& c : MeasuredSellmeierCases()) {
        for (int terms : {3, 5}) {
            SCOPED_TRACE(c.name + ", " + std::to_string(terms) + " terms");
            ScriptedBoxes boxes;
            const Fit f = fit(c.points, c.nm.size(), terms, nullptr, boxes);
            ASSERT_TRUE(f.ok);
            EXPECT_TRUE(boxes.shown().empty());
            const std::array<double, 10> own = termsOf(f, terms);
            const SellmeierOptimum optimum = SellmeierOptimumApart(c.x, c.n, terms, std::span(&own, 1));
            ASSERT_TRUE(optimum.found);
            EXPECT_LE(f.largest, std::max({0.5 * std::pow(10.0, -c.decimals), 1.1 * optimum.largest, 1e-9}));
            expectUsable(f, terms, c.nm.front(), c.nm.back());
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
        const Fit f = fit(SellmeierPoints(nm, n), nm.size(), terms, nullptr, boxes);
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
    for (float w : nm) n.push_back(SellmeierIndexAt(source, 3, SellmeierX(w)));
    ScriptedBoxes boxes;
    const Fit f = fit(SellmeierPoints(nm, n), nm.size(), 3, nullptr, boxes);
    ASSERT_TRUE(f.ok);
    EXPECT_TRUE(boxes.shown().empty());
    EXPECT_LE(f.largest, 1e-9);
    expectUsable(f, 3, nm.front(), nm.back());
}

// Noisy catalogue lines: two more terms buy no weak term whose pole stands
// just past the last line, a spike that reproduces that line's noise and
// leaves the curve just beyond it far off.
TEST(SellmeierGlassesTest, FiveTermsAddNoSpikeToNoisyPoints) {
    for (const char* wanted : {"F5, catalogue lines, noisy, 5 decimals", "N-LASF9, catalogue lines, noisy, 6 decimals"}) {
        SCOPED_TRACE(wanted);
        const std::vector<SellmeierCase> cases = PublishedSellmeierCases();
        const auto c = std::find_if(cases.begin(), cases.end(), [&](const SellmeierCase& k) { return k.name == wanted; });
        ASSERT_NE(c, cases.end());
        ScriptedBoxes boxes;
        const Fit f = fit(c->points, c->nm.size(), 5, nullptr, boxes);
        ASSERT_TRUE(f.ok);
        const float lo = c->nm.front(), hi = c->nm.back() * 1.015f;
        double worst = 0;
        for (int j = 0; j <= 400; ++j) {
            const float nm = lo + (hi - lo) * static_cast<float>(j) / 400;
            bool ok = false;
            const double n = EvaluateIndex(f.def, nm, f.def.formulaType, ok);
            ASSERT_TRUE(ok) << nm;
            worst = std::max(worst, std::fabs(n - SellmeierIndexAt(c->glass->a, 3, SellmeierX(nm))));
        }
        EXPECT_LE(worst, std::max(10 * std::pow(10.0, -c->decimals), 20 * c->noise));
    }
}
