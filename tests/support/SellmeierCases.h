// The index points designers fit Sellmeier formulas to, made from the
// published materials: each material's catalogue lines over its range
// (infrared materials over their own band, also every other line), eight
// visible lines and a melt certificate's seven and six lines (materials
// clear in the visible); exact, rounded to 4, 5 and 6 decimals, with ±3e-6
// of measurement noise before rounding, and kept in single precision as the
// editor keeps what is typed. And the measured sets, typed as printed.
#pragma once

#include <algorithm>
#include <cmath>
#include <span>
#include <string>
#include <vector>

#include "model/GlassRecord.h"
#include "support/PublishedGlasses.h"

// L² in µm² of a wavelength in nm, as the record keeps it.
inline double SellmeierX(float nm) {
    const double L = static_cast<float>(nm * 0.001);
    return L * L;
}

// n of m Sellmeier terms a (B's, then C's) at x = L².
inline double SellmeierIndexAt(std::span<const double> a, std::size_t m, double x) {
    double n2 = 1;
    for (std::size_t k = 0; k < m; ++k) n2 += a[k] * x / (x - a[k + m]);
    return std::sqrt(n2);
}

// Index points at the wavelengths (nm), weight 1.
inline MeasuredData SellmeierPoints(const std::vector<float>& nm, const std::vector<double>& n) {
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

struct SellmeierCase {
    std::string name;
    const PublishedGlass* glass = nullptr;  // none for a measured set
    std::vector<float> nm;
    std::vector<double> x, n;
    int decimals = 0;  // 0: exact
    double noise = 0;
    MeasuredData points;
};

inline std::vector<SellmeierCase> PublishedSellmeierCases() {
    // The spectral lines of the catalogues and wavelengths of the infrared
    // tables (nm).
    static const std::vector<float> catalogueLines{
        365.0146f, 404.6561f, 435.8343f, 479.9914f, 486.1327f, 546.074f, 587.5618f, 643.8469f, 656.2725f, 706.5188f,
        852.11f,   1013.98f,  1060.0f,   1529.582f, 1970.09f, 2325.42f, 3000,      3500,      4000,      5000,
        6000,      7000,      8000,      9000,      10000,     10600,     12000,     14000,     16000,     18000};
    static const std::vector<float> visible{404.6561f, 435.8343f, 479.9914f, 486.1327f,
                                            546.074f,  587.5618f, 643.8469f, 656.2725f};
    static const std::vector<float> meltSeven{435.8343f, 479.9914f, 486.1327f, 546.074f,
                                              587.5618f, 643.8469f, 656.2725f};  // g F' F e d C' C
    static const std::vector<float> meltSix{435.8343f, 486.1327f, 546.074f, 587.5618f, 643.8469f, 656.2725f};
    struct Variant {
        const char* name;
        int decimals;
        double noise;
        bool single;
    };
    static const Variant variants[] = {
        {"exact", 0, 0, false},
        {"4 decimals", 4, 0, false},
        {"5 decimals", 5, 0, false},
        {"6 decimals", 6, 0, false},
        {"5 decimals, typed", 5, 0, true},
        {"noisy, 5 decimals", 5, 3e-6, false},
        {"noisy, 6 decimals", 6, 3e-6, false},
        {"noisy, 6 decimals, typed", 6, 3e-6, true},
    };
    std::vector<SellmeierCase> cases;
    for (const PublishedGlass& g : PublishedGlasses()) {
        std::vector<float> catalogue;
        for (float nm : catalogueLines)
            if (nm >= g.lowUm * 1000 && nm <= g.highUm * 1000) catalogue.push_back(nm);
        std::vector<std::pair<std::string, std::vector<float>>> sets{{"catalogue lines", catalogue}};
        if (g.infrared) {
            std::vector<float> fewer;
            for (std::size_t i = 0; i < catalogue.size(); i += 2) fewer.push_back(catalogue[i]);
            if (fewer.back() != catalogue.back()) fewer.push_back(catalogue.back());
            sets.push_back({"every other catalogue line", fewer});
        } else {
            sets.push_back({"8 visible lines", visible});
            sets.push_back({"melt certificate, 7 lines", meltSeven});
            sets.push_back({"melt certificate, 6 lines", meltSix});
        }
        for (const auto& [setName, nm] : sets) {
            // A repeatable noise in [−1, 1] for each material and set.
            unsigned seed = 7u * static_cast<unsigned>(nm.size()) + static_cast<unsigned>(g.a[0] * 1e6);
            auto noise = [&seed] {
                seed = seed * 1103515245u + 12345u;
                return static_cast<double>((seed >> 8) % 2001) / 1000.0 - 1;
            };
            for (const Variant& v : variants) {
                SellmeierCase c;
                c.name = std::string(g.name) + ", " + setName + ", " + v.name;
                c.glass = &g;
                c.nm = nm;
                c.decimals = v.decimals;
                c.noise = v.noise;
                for (float w : nm) {
                    c.x.push_back(SellmeierX(w));
                    double n = SellmeierIndexAt(g.a, 3, c.x.back()) + v.noise * noise();
                    if (v.decimals) n = std::round(n * std::pow(10.0, v.decimals)) / std::pow(10.0, v.decimals);
                    if (v.single) n = static_cast<float>(n);
                    c.n.push_back(n);
                }
                c.points = SellmeierPoints(c.nm, c.n);
                cases.push_back(std::move(c));
            }
        }
    }
    return cases;
}

inline std::vector<SellmeierCase> MeasuredSellmeierCases() {
    std::vector<SellmeierCase> cases;
    for (const MeasuredSet& set : MeasuredSets()) {
        SellmeierCase c;
        c.name = set.name;
        for (const auto& [um, n] : set.points) {
            c.nm.push_back(static_cast<float>(um * 1000));
            c.x.push_back(SellmeierX(c.nm.back()));
            c.n.push_back(static_cast<float>(n));
            const std::string printed = std::to_string(n);
            const std::string digits = printed.substr(0, printed.find_last_not_of('0') + 1);
            c.decimals = std::max(c.decimals, static_cast<int>(digits.size() - digits.find('.') - 1));
        }
        c.points = SellmeierPoints(c.nm, c.n);
        cases.push_back(std::move(c));
    }
    return cases;
}
