// The Sellmeier fit over the data designers type: 34 published glasses and
// crystals at their catalogue lines, eight visible lines and a melt
// certificate's seven and six lines, exact, rounded to 4, 5 and 6 decimals,
// noisy and typed (see tests/support/SellmeierCases.h), with 3 and 5 terms,
// from the fit's own start and from the published formula; and 15 measured
// sets from the fit's own start. Goals: no question, worst time per fit at
// most 1 ms. Counters: fits, questions (asked over all fits), failed (fits
// that did not succeed), median_us and worst_us (time per fit, the median of
// 5 runs of each), and the same of the measured sets alone (measured_*).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <string>
#include <vector>

#include "model/IndexFit.h"
#include "platform/Boxes.h"
#include "support/SellmeierCases.h"

namespace {

// Goes on whenever a slow fit asks, and counts the questions.
class CountingBoxes : public IBoxes {
public:
    int show(int style, const std::string&, const std::string&) override {
        if (style == kBoxInformationYesNo) ++questions;
        return style == kBoxInformationYesNo ? kAnswerNo : kAnswerOk;
    }
    std::string input(const std::string&, const std::string&, const std::string&) override { return {}; }
    int questions = 0;
};

struct Tally {
    std::vector<double> times;
    int questions = 0, failed = 0;

    // Times the fit, the median of a few runs, and counts what it asked.
    void fit(const SellmeierCase& c, int terms, const GlassDefinition* start) {
        std::array<double, 5> runs{};
        for (double& t : runs) {
            CountingBoxes boxes;
            MeasuredData data = c.points;
            GlassDefinition def;
            std::string report;
            const GlassDefinition none;
            const auto t0 = std::chrono::steady_clock::now();
            const bool ok = FitSellmeier(static_cast<std::int16_t>(c.nm.size()), static_cast<std::int16_t>(terms),
                                         report, def, data, start ? *start : none, start != nullptr, true, boxes);
            t = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
            benchmark::DoNotOptimize(data);
            if (&t == &runs.front()) {
                questions += boxes.questions;
                if (!ok) ++failed;
            }
        }
        std::nth_element(runs.begin(), runs.begin() + 2, runs.end());
        times.push_back(runs[2]);
    }
    double median() {
        std::nth_element(times.begin(), times.begin() + static_cast<std::ptrdiff_t>(times.size() / 2), times.end());
        return times[times.size() / 2];
    }
    double worst() const { return *std::max_element(times.begin(), times.end()); }
};

void BM_SellmeierOptimum(benchmark::State& state) {
    const std::vector<SellmeierCase> published = PublishedSellmeierCases(), measured = MeasuredSellmeierCases();
    for (auto _ : state) {
        Tally all, onMeasured;
        for (const SellmeierCase& c : published) {
            const auto& a = c.glass->a;
            GlassDefinition start3, start5;
            const std::array<double, 10> three{a[0], a[1], a[2], a[3], a[4], a[5]};
            const std::array<double, 10> five{a[0], a[1], a[2], 0, 0, a[3], a[4], a[5], a[3] / 2, a[5] * 10};
            for (std::size_t k = 0; k < 10; ++k) {
                start3.coefficients[k] = three[k];
                start5.coefficients[k] = five[k];
            }
            for (int terms : {3, 5})
                for (bool fromPublished : {false, true})
                    all.fit(c, terms, fromPublished ? (terms == 3 ? &start3 : &start5) : nullptr);
        }
        for (const SellmeierCase& c : measured)
            for (int terms : {3, 5}) onMeasured.fit(c, terms, nullptr);
        state.counters["fits"] = static_cast<double>(all.times.size() + onMeasured.times.size());
        state.counters["questions"] = all.questions + onMeasured.questions;
        state.counters["failed"] = all.failed + onMeasured.failed;
        state.counters["measured_median_us"] = onMeasured.median();
        state.counters["measured_worst_us"] = onMeasured.worst();
        all.times.insert(all.times.end(), onMeasured.times.begin(), onMeasured.times.end());
        state.counters["median_us"] = all.median();
        state.counters["worst_us"] = all.worst();
    }
}
BENCHMARK(BM_SellmeierOptimum)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
