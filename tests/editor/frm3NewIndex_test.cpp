// The editor's Refractive index tab: points entered by paste and by the
// wavelength picker, sorted and fitted by every formula, and coefficients
// checked over their waveband.
#include <gtest/gtest.h>

#include <cmath>

#include "EditorFixture.h"
#include "editor/IndexGrid.h"
#include "model/IndexFit.h"
#include "model/NumberFormat.h"

namespace {

// Fixture for the index tab: its helpers drive the form the way the user does, through clicks,
// typed cells and the clipboard, and they read results back as the texts the grid shows.
class IndexTabTest : public EditorTest {
protected:
    // Starts a blank record and shows the index tab. A record opened this way has the Schott
    // formula, as the six-point message and the "Min: 6 points" label in later tests show when no
    // other formula was chosen.
    void openNew() {
        form.DisplayNew();
        form.tabProperties_Click(kEditorTabIndex);
    }
    // Columns and rows are 1-based; row 0 holds the headings (text(2, 0) is "Value"). The paste
    // lands at the active cell, so the cell is set before the click.
    void paste(const std::string& text, int col = 1, int row = 1) {
        clipboard.setText(text);
        view.index.setActiveCell(col, row);
        form.comClipPaste_Click();
    }
    // The formula list offers Schott, Sellmeier, Cauchy and Schott Plus.
    void chooseFormula(std::int16_t type) {
        // Clicks each list entry whose data equals type, so the choice goes through the same
        // handler as a user's click. The final check confirms that the record took the formula.
        const MemoryListControl& list = controls().cmbIndexPolyType.list;
        for (int i = 0; i < list.count(); ++i)
            if (list.itemData(i) == type) form.cmbIndexPolyType_Click(i);
        ASSERT_EQ(glass().definition.formulaType, type);
    }
    // Reads rows 1..rows of one column as the shown strings, so the checks compare the formatting
    // as well as the values.
    std::vector<std::string> column(int col, int rows) const {
        std::vector<std::string> out;
        for (int r = 1; r <= rows; ++r) out.push_back(view.index.text(col, r));
        return out;
    }
};

using Texts = std::vector<std::string>;

}  // namespace

// Row 3 gets a wavelength before the paste, and the paste fills only rows 1 and 2. The trailing
// "\n\r\n\n" adds no rows. Wavelengths show 4 decimals, indexes 7 and weights 2.
TEST_F(IndexTabTest, PastedRowsGoThroughTheCellRule) {
    openNew();
    ASSERT_TRUE(view.index.userType(1, 3, "700"));
    paste("500\t1.52\r\n600\t1.51\t0\n\r\n\n");
    EXPECT_EQ(column(1, 3), (Texts{"500.0000", "600.0000", "700.0000"}));
    EXPECT_EQ(column(2, 3), (Texts{"1.5200000", "1.5100000", ""}));
    // A missing weight gets the default; a pasted 0 stays and leaves the point out.
    EXPECT_EQ(column(3, 3), (Texts{"1.00", "0.00", ""}));
    EXPECT_FALSE(form.GetReady(kIndex));
    EXPECT_TRUE(controls().comIndexFit.enabled);

    // Texts a cell refuses, locked cells and rows past the grid are skipped.
    paste("abc\t1.6\t0.5\tfit\terror", 1, 4);
    // In row 4, "abc" is refused by the wavelength cell, so it stays empty. "fit" and "error" fall
    // on columns 4 and 5, which take no pasted text.
    EXPECT_EQ(view.index.blockText(GridBlock::range(1, 4, 5, 4)), "\t1.6000000\t0.50\t\t\r\n");
    // A two-row paste that starts on the last grid row writes only its first row; the second row
    // has no grid row to go to. The missing weight still gets its default of 1.00.
    paste("800\t1.50\r\n900\t1.49\r\n", 1, kIndexGridRows);
    EXPECT_EQ(view.index.text(1, kIndexGridRows), "800.0000");
    EXPECT_EQ(view.index.text(3, kIndexGridRows), "1.00");
}

// Each case is typed into a row of its own. The index is typed last, because typing the index is
// what applies the default-weight rule.
TEST_F(IndexTabTest, DefaultWeightOfAnEditedRow) {
    openNew();
    struct Case {
        std::string wave, index, weight, expected;
    };
    // A weight of 1.00 appears only when a wavelength and a real index are both present and the
    // weight is blank. A typed weight, including 0, is kept as typed.
    const Case cases[] = {
        {"500", "1.5", "", "1.00"},
        {"500", "1.5", "0", "0.00"},  // typed 0 excludes the point
        {"500", "1.5", "0.25", "0.25"},
        {"500", "1", "", ""},  // an index of 1 is no index
        {"", "1.5", "", ""},
    };
    int row = 1;
    for (const Case& c : cases) {
        if (!c.wave.empty()) view.index.userType(1, row, c.wave);
        if (!c.weight.empty()) view.index.userType(3, row, c.weight);
        view.index.userType(2, row, c.index);
        EXPECT_EQ(view.index.text(3, row), c.expected) << row;
        ++row;
    }
}

// Of the five pasted rows, "900" has no index and is dropped. The other four are ordered by
// wavelength, longest first. The two 600 nm rows keep their pasted order: 1.51 with weight 0.50,
// then 1.52.
TEST_F(IndexTabTest, SortKeepsCompleteRowsLongestFirst) {
    openNew();
    paste("600\t1.51\t0.5\r\n587.56\t1.5168\r\n900\r\n600\t1.52\r\n1000.4\t1.507\r\n");
    form.comIndexSort_Click();
    EXPECT_EQ(column(1, 5), (Texts{"1000.4000", "600.0000", "600.0000", "587.5600", ""}));
    EXPECT_EQ(column(2, 4), (Texts{"1.5070000", "1.5100000", "1.5200000", "1.5168000"}));
    EXPECT_EQ(column(3, 4), (Texts{"1.00", "0.50", "1.00", "1.00"}));
    EXPECT_EQ(glass().indexPointCount, 4);
    // The waveband holds every point.
    EXPECT_EQ(glass().definition.upperWavelength, 1001);
    // The ends are rounded outward so that every point lies inside: 1000.4 becomes 1001 and 587.56
    // becomes 587.
    EXPECT_EQ(glass().definition.lowerWavelength, 587);
    // The measured arrays are 1-based in sorted order, so slot 1 is 1000.4 nm. Values pass through
    // float: the wavelength is stored in µm as float × 0.001, and indexSquared is the product of
    // the two float-rounded indexes.
    EXPECT_DOUBLE_EQ(glass().measured.indexWavelengthUm[1], static_cast<double>(1000.4f) * 0.001);
    EXPECT_EQ(glass().measured.index[2], static_cast<double>(1.51f));
    EXPECT_EQ(glass().measured.indexSquared[2], static_cast<double>(1.51f) * static_cast<double>(1.51f));
}

// The waveband the points claim holds each of them, ends on whole nm or not:
// a set from the g line to the C line claims 435..657 nm, not 436..656.
TEST_F(IndexTabTest, TheWavebandHoldsEveryPoint) {
    struct Case {
        const char* points;
        std::int16_t lower, upper;
    };
    // 656.2725 rounds up to 657 and 435.8343 rounds down to 435. Whole-nm ends such as 400 and 700
    // stay as they are. 1000.5 becomes 1001 and 400.5 becomes 400.
    const Case cases[] = {
        {"656.2725\t1.51432\r\n587.5618\t1.5168\r\n435.8343\t1.52668\r\n", 435, 657},
        {"700\t1.51\r\n400\t1.53\r\n", 400, 700},
        {"1000.5\t1.507\r\n400.5\t1.53\r\n", 400, 1001},
    };
    // Each case starts from a fresh record, so no points or waveband carry over from the previous
    // case.
    for (const Case& c : cases) {
        openNew();
        paste(c.points);
        form.comIndexSort_Click();
        EXPECT_EQ(glass().definition.lowerWavelength, c.lower) << c.points;
        EXPECT_EQ(glass().definition.upperWavelength, c.upper) << c.points;
    }
}

// The error column after a fit: a residual that rounds to zero shows as
// zero, without a minus sign; the others keep theirs.
TEST_F(IndexTabTest, AResidualThatRoundsToZeroShowsNoSign) {
    openNew();
    // Residuals are shown to 7 decimals. -4e-8 and -4.9999e-8 round to zero and show as
    // "0.0000000" with no sign. -6e-8 rounds to "-0.0000001" and -2.5e-6 shows as "-0.0000025".
    const std::pair<double, const char*> residuals[] = {
        {-4e-8, "0.0000000"}, {-4.9999e-8, "0.0000000"}, {-6e-8, "-0.0000001"},
        {3e-8, "0.0000000"},  {0.0, "0.0000000"},        {-2.5e-6, "-0.0000025"},
    };
    // A copy of the record with six fitted points is filled by hand, with no fit run.
    // FillFitColumns writes column 4 (fitted index) and column 5 (residual) from it.
    GlassRecord g = glass();
    g.indexPointCount = static_cast<std::int16_t>(std::size(residuals));
    for (std::size_t i = 0; i < std::size(residuals); ++i) {
        g.measured.fittedIndex[i + 1] = 1.5;
        g.measured.residual[i + 1] = residuals[i].first;
    }
    FillFitColumns(view.index, g);
    for (std::size_t i = 0; i < std::size(residuals); ++i) {
        EXPECT_EQ(view.index.text(5, static_cast<int>(i) + 1), residuals[i].second) << residuals[i].first;
        EXPECT_EQ(view.index.text(4, static_cast<int>(i) + 1), "1.5000000");
    }
}

TEST_F(IndexTabTest, EachFormulaIsFittedWithItsReport) {
    struct Case {
        std::int16_t type;
        int points;
        std::string prefix;
        std::string (*report)(const GlassDefinition&, const std::string&);
    };
    // Each formula gets a point count at or above its minimum; Cauchy is given 6. The Cauchy
    // report prefix has no colon, and the strings are matched exactly.
    const Case cases[] = {
        {kSchott, 8, "average Schott polynomal fit error: ", SchottReport},
        {kSellmeier, 8, "average Sellmeier polynomal fit error: ", SellmeierReport},
        {kCauchy, 6, "average Cauchy polynomal fit error ", CauchyReport},
        {kSchottPlus, 14, "average Schott Plus polynomal fit error: ", ExtendedSchottReport},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prefix);
        openNew();
        chooseFormula(c.type);
        EXPECT_EQ(controls().lblIndexMinDataPoints.text, "Min: " + std::to_string(FormulaCoefCount(c.type)) + " points");
        // The points are evaluated from the N-BK7 Sellmeier formula at c.points wavelengths
        // between 400 and 1000 nm, then pasted as user text.
        paste(PointsText(Nbk7Sellmeier(), Wavelengths(c.points, 400, 1000)));
        form.comIndexFit_Click();
        EXPECT_TRUE(boxes.shown().empty());
        ASSERT_TRUE(form.GetReady(kIndex));
        const GlassRecord& g = glass();
        // The label shows the RMS residual, sqrt(sumOfSquares / points), to 7 decimals. For
        // example, a sum of 8e-14 over 8 points gives 1e-7, shown as "0.0000001".
        EXPECT_EQ(controls().lblError.text,
                  c.prefix + Format(std::sqrt(g.measured.sumOfSquares / c.points), "0.0000000"));
        EXPECT_EQ(form.fitReport(), c.report(g.definition, ""));
        EXPECT_EQ(form.GetEditCount(kIndex), 1);
        EXPECT_EQ(controls().pnlStatus[kIndex].text, "Index: Ready");
        EXPECT_FALSE(controls().comIndexFit.enabled);
        EXPECT_TRUE(controls().comIndexShow.enabled);
        EXPECT_FALSE(view.index.colHidden(4) || view.index.colHidden(5));
        EXPECT_EQ(view.index.text(4, 1), Format(g.measured.fittedIndex[1], "0.0000000"));
        EXPECT_EQ(view.index.text(5, c.points),
                  FormatDifference(g.measured.residual[static_cast<std::size_t>(c.points)], "0.0000000"));
        // The glass code of the fitted formula, at once.
        GlassRecord coded = g;
        // The glass code is recomputed on a copy and compared with the label. This shows that the
        // label is updated as soon as the fit ends, and that the code is not 0.
        ComputeGlassCode(coded);
        EXPECT_NE(coded.definition.glassCode, 0);
        EXPECT_EQ(controls().lblGlassCode.text, std::to_string(coded.definition.glassCode));

        // The OK answer is queued before the click so that the box opened by Show returns at once.
        // The report gains the waveband taken from the pasted points, 400..1000 nm.
        boxes.answer(kAnswerOk);
        form.comIndexShow_Click();
        EXPECT_EQ(boxes.last().text, form.fitReport() + "\r\n\r\nWaveLen Min:   400nm\r\nWaveLen Max:   1000nm");
        EXPECT_EQ(boxes.last().style, kBoxPlain);
        // The record is closed and the box log cleared, so the next case starts with no boxes
        // counted.
        form.comOK_Click();
        boxes.clear();
    }
}

TEST_F(IndexTabTest, FiveTermSellmeierOfAStoredMaterialIsFittedToo) {
    GlassRecord plus = storedGlass("PLUS", "ME");
    plus.indexDataType = kIndexData;
    plus.definition.formulaType = kSellmeierPlus;
    plus.sections[kIndex].ready = kFalse;
    form.DisplayEdit(caller, plus);
    form.tabProperties_Click(kEditorTabIndex);
    EXPECT_EQ(controls().lblIndexMinDataPoints.text, "Min: 12 points");
    paste(PointsText(Nbk7Sellmeier(), Wavelengths(17, 365, 2325)));
    // The two extra terms are barely determined by these points; the fit
    // still asks nothing.
    form.comIndexFit_Click();
    EXPECT_TRUE(boxes.shown().empty());
    ASSERT_TRUE(form.GetReady(kIndex));
    // rfind(prefix, 0) == 0 checks only that the text starts with the prefix, because the trailing
    // digits depend on the fit.
    EXPECT_EQ(controls().lblError.text.rfind("average Sellmeier polynomal fit error: 0.0000", 0), 0u);
    EXPECT_EQ(form.fitReport().rfind("Extend Sellmeier Polynomial Constants\r\n\r\nB1:   ", 0), 0u);
    EXPECT_EQ(glass().definition.formulaType, kSellmeierPlus);
}

// A designer's first try: N-BK7's ten catalogue lines to six decimals. The
// fit asks nothing and reproduces every line to its last decimal.
TEST_F(IndexTabTest, CatalogueLinesToSixDecimalsAreFittedWithoutAQuestion) {
    // Ten N-BK7 lines, with indexes rounded to 6 decimals, are pasted for a Sellmeier fit.
    openNew();
    chooseFormula(kSellmeier);
    std::string text;
    for (float w : {365.0146f, 404.6561f, 435.8343f, 479.9914f, 486.1327f, 546.074f, 587.5618f, 643.8469f, 656.2725f,
                    1013.98f}) {
        bool ok = false;
        text += Format(w, "0.0###") + "\t" + Format(EvaluateIndex(Nbk7Sellmeier(), w, kSellmeier, ok), "0.000000") + "\r\n";
    }
    paste(text);
    form.comIndexFit_Click();
    EXPECT_TRUE(boxes.shown().empty());
    ASSERT_TRUE(form.GetReady(kIndex));
    // A residual within 0.5e-6 means each fitted index rounds back to the 6-decimal value that was
    // pasted.
    for (std::size_t i = 1; i <= 10; ++i) EXPECT_LE(std::fabs(glass().measured.residual[i]), 0.5e-6) << i;
}

// Five full points and a sixth row holding only "650" are pasted. The Schott fit needs 6 points,
// so the box is shown and no fit runs.
TEST_F(IndexTabTest, TooFewPointsAreToldBeforeFitting) {
    openNew();
    paste(PointsText(Nbk7Sellmeier(), Wavelengths(5, 400, 1000)) + "650\r\n");
    boxes.answer(kAnswerOk);
    form.comIndexFit_Click();
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.last().text, "You need at least 6 full data points to fit a Schott polynomial.");
    EXPECT_EQ(boxes.last().style, kBoxExclamation);
    // The warning still tidies the grid: the row without an index is removed, which leaves 5
    // points and an empty row 6.
    EXPECT_EQ(glass().indexPointCount, 5);  // the row without an index is gone
    EXPECT_EQ(view.index.text(1, 6), "");
    EXPECT_FALSE(form.GetReady(kIndex));
    EXPECT_EQ(controls().lblError.text, "");
}

// The first fit succeeds. Typing weight 0 into every row hides the fit columns at once, and the
// refit then has no point left to use.
TEST_F(IndexTabTest, AFailedFitShowsNoResiduals) {
    openNew();
    chooseFormula(kCauchy);
    paste(PointsText(Nbk7Sellmeier(), Wavelengths(4, 400, 1000)));
    form.comIndexFit_Click();
    ASSERT_TRUE(form.GetReady(kIndex));
    // Every point left out: nothing to fit.
    for (int r = 1; r <= 4; ++r) view.index.userType(3, r, "0");
    EXPECT_TRUE(view.index.colHidden(4));
    boxes.answer(kAnswerOk);
    form.comIndexFit_Click();
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.last().text, "Failed to fit Cauchy Polynomial\r\nCheck data or try another polynomial form");
    EXPECT_FALSE(form.GetReady(kIndex));
    EXPECT_TRUE(view.index.colHidden(4) && view.index.colHidden(5));
    EXPECT_EQ(controls().lblError.text, "");
    EXPECT_FALSE(controls().comIndexShow.enabled);
    EXPECT_EQ(controls().lblGlassCode.text, "");
}

TEST_F(IndexTabTest, ANewFormulaForFittedPointsNeedsAFit) {
    openNew();
    // The points are captured after the fit and compared after the formula change. This shows that
    // changing the formula clears only the fit state and leaves columns 1..3 untouched.
    const std::string points = PointsText(Nbk7Sellmeier(), Wavelengths(8, 400, 1000));
    paste(points);
    form.comIndexFit_Click();
    ASSERT_TRUE(form.GetReady(kIndex));
    const std::string grid = view.index.blockText(GridBlock::range(1, 1, 3, 8));
    chooseFormula(kSellmeier);
    EXPECT_FALSE(form.GetReady(kIndex));
    EXPECT_EQ(controls().pnlStatus[kIndex].text, "Index: NOT Ready");
    EXPECT_TRUE(controls().comIndexFit.enabled);
    EXPECT_FALSE(controls().comIndexShow.enabled);
    EXPECT_TRUE(view.index.colHidden(4));
    EXPECT_EQ(controls().lblError.text, "");
    EXPECT_EQ(view.index.blockText(GridBlock::range(1, 1, 3, 8)), grid);
    form.comIndexFit_Click();
    EXPECT_TRUE(form.GetReady(kIndex));
}

// Switching to coefficients resizes the grid. Row 1 shows labels in columns 1 and 3 and values in
// columns 2 and 4, and the waveband sits in rows 7..8.
TEST_F(IndexTabTest, DataTypeChoosesTheGrid) {
    openNew();
    paste(PointsText(Nbk7Sellmeier(), Wavelengths(8, 400, 1000)));
    form.comIndexFit_Click();
    form.cmbIndexDataType_Click(kCoefficients);
    EXPECT_EQ(glass().indexDataType, kCoefficients);
    EXPECT_EQ(view.index.maxRows(), kCoefGridRows);
    EXPECT_EQ(view.index.maxCols(), kCoefGridCols);
    EXPECT_EQ(view.index.text(2, 0), "Value");
    EXPECT_EQ(view.index.blockText(GridBlock::range(1, 1, 4, 1)),
              "A0 \t" + Format(glass().definition.coefficients[0], kCoefFormat) + "\t \t \r\n");
    EXPECT_EQ(view.index.blockText(GridBlock::range(1, 7, 4, 8)), " \t \t \t \r\nWavLn Min\t400nm\tWavLn Max\t1000nm\r\n");
    EXPECT_TRUE(view.index.locked(1, 1) && view.index.locked(3, 1));
    EXPECT_FALSE(view.index.locked(2, 1) || view.index.locked(4, 1));
    EXPECT_EQ(controls().comIndexFit.text, "Check coeffs");
    EXPECT_TRUE(controls().comIndexFit.enabled);
    EXPECT_FALSE(controls().comIndexShow.enabled);
    EXPECT_FALSE(controls().comIndexSort.enabled);
    EXPECT_EQ(controls().lblIndexMinDataPoints.text, "");

    // A new formula clears the coefficients and lays out its own.
    chooseFormula(kSellmeier);
    // Choosing Sellmeier zeroes every coefficient slot and writes labels such as B2/C2, with zeros
    // shown as "+0.00000000e+00".
    EXPECT_EQ(glass().definition.coefficients, (std::array<double, kCoefficientSlots>{}));
    EXPECT_EQ(view.index.blockText(GridBlock::range(1, 2, 4, 2)), "B2 \t+0.00000000e+00\tC2 \t+0.00000000e+00\r\n");
    EXPECT_FALSE(form.GetReady(kIndex));

    // Switching back to index data shows the record's sorted points again, with the longest first
    // (1000 nm).
    form.cmbIndexDataType_Click(kIndexData);
    EXPECT_EQ(view.index.maxRows(), kIndexGridRows);
    EXPECT_EQ(view.index.text(1, 1), "1000.0000");  // the points are still the record's
    EXPECT_EQ(controls().comIndexFit.text, "Fit Polynomial");
    EXPECT_EQ(controls().lblIndexMinDataPoints.text, "Min: 6 points");
    EXPECT_TRUE(controls().comIndexSort.enabled);
}

// With the coefficients grid, the fit button checks the stored formula and tabulates it in one
// box.
TEST_F(IndexTabTest, CheckCoeffsTabulatesTheFormula) {
    const GlassRecord mine = storedGlass("MINE", "ME");
    form.DisplayEdit(caller, mine);
    form.tabProperties_Click(kEditorTabIndex);
    form.SetReady(kIndex, false);
    boxes.answer(kAnswerOk);
    form.comIndexFit_Click();
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.last().style, kBoxPlain);
    auto line = [&](float nm) {
        bool ok = false;
        return Format(nm, "0.0") + "           " + Format(EvaluateIndex(mine.definition, nm, kSellmeier, ok), "0.000000") +
               "\r\n";
    };
    std::string expected = "SellMeier Polynomial\r\n\r\nWavLn[nm]     Index\r\n";
    for (float nm : {435.8f, 480.0f, 486.1f, 546.1f, 587.6f, 589.0f, 643.8f, 656.3f}) expected += line(nm);
    expected += "\r\n";
    // The eleven steps run from 300 to 2500 nm in 220 nm steps: 300 + 220 × 10 = 2500.
    for (int k = 0; k <= 10; ++k) expected += line(300.0f + 220.0f * static_cast<float>(k));
    EXPECT_EQ(boxes.last().text, expected);
    EXPECT_TRUE(form.GetReady(kIndex));
    EXPECT_EQ(controls().lblGlassCode.text, "517642");

    // A formula without an index somewhere in its waveband is not ready.
    view.index.userType(2, 1, "-5");
    // The -5 typed into row 1, column 2 is stored as coefficient 0 even though the check reports
    // an index below 1.
    boxes.answer(kAnswerOk);
    form.comIndexFit_Click();
    EXPECT_NE(boxes.last().text.find("index < 1 !!\r\n"), std::string::npos);
    EXPECT_FALSE(form.GetReady(kIndex));
    EXPECT_EQ(glass().definition.coefficients[0], -5);
}

TEST_F(IndexTabTest, CheckCoeffsWithoutAUsableWavebandStoresNothing) {
    form.DisplayEdit(caller, storedGlass("MINE", "ME"));
    form.tabProperties_Click(kEditorTabIndex);
    view.index.userType(2, 1, "1.2");
    const GlassRecord before = glass();
    // Each waveband pair shown here is refused with the same plain box. Lower and upper are typed
    // into columns 2 and 4 of kWavebandRow.
    for (auto [lower, upper] : {std::pair{"500nm", "500nm"}, {"700", "400"}, {"400", "40000"}, {"-40000", "400"}, {"400", "70000"}}) {
        SCOPED_TRACE(std::string(lower) + " " + upper);
        view.index.userType(2, kWavebandRow, lower);
        view.index.userType(4, kWavebandRow, upper);
        boxes.clear();
        boxes.answer(kAnswerOk);
        form.comIndexFit_Click();
        ASSERT_EQ(boxes.shown().size(), 1u);
        EXPECT_EQ(boxes.last().text, kNoWavebandMessage);
        EXPECT_EQ(boxes.last().style, kBoxPlain);
        // A refused check leaves the record's definition exactly as it was before the check,
        // coefficients included.
        EXPECT_EQ(glass().definition, before.definition);
    }
}

// No fit is run; Show reports the stored formula with the stored waveband, 300..2500 nm.
TEST_F(IndexTabTest, ShowConstsOfAStoredFormula) {
    const GlassRecord mine = storedGlass("MINE", "ME");
    form.DisplayEdit(caller, mine);
    boxes.answer(kAnswerOk);
    form.comIndexShow_Click();
    EXPECT_EQ(boxes.last().text, SellmeierReport(mine.definition, "") + "\r\n\r\nWaveLen Min:   300nm\r\nWaveLen Max:   2500nm");
}

TEST_F(IndexTabTest, ClearEmptiesTheTabAndItsRecord) {
    openNew();
    paste(PointsText(Nbk7Sellmeier(), Wavelengths(8, 400, 1000)));
    form.comIndexFit_Click();
    ASSERT_TRUE(form.GetReady(kIndex));
    form.comClear_Click();
    std::string empty;
    // After Clear, rows 1..8 of columns 1..5 are all empty, and each row reads as four tabs
    // followed by a line end.
    for (int r = 0; r < 8; ++r) empty += "\t\t\t\t\r\n";
    EXPECT_EQ(view.index.blockText(GridBlock::range(1, 1, 5, 8)), empty);
    const GlassRecord& g = glass();
    EXPECT_EQ(g.indexPointCount, 0);
    EXPECT_EQ(g.measured.indexWavelength[1], 0);
    EXPECT_EQ(g.measured.fittedIndex[8], 0);
    EXPECT_EQ(g.definition.coefficients, (std::array<double, kCoefficientSlots>{}));
    EXPECT_EQ(g.definition.upperWavelength, 0);
    EXPECT_EQ(g.definition.glassCode, 0);
    EXPECT_FALSE(form.GetReady(kIndex));
    EXPECT_TRUE(view.index.colHidden(4));
    EXPECT_EQ(controls().lblError.text, "");
    EXPECT_FALSE(controls().comIndexShow.enabled);
}

TEST_F(IndexTabTest, PickedWavelengthsGoThroughTheCellRule) {
    openNew();
    std::vector<float> picked;
    int opened = 0, openedTab = -1;
    float start = -1;
    // The stub records how it was called (count, tab, starting wavelength) and returns picked in
    // place of a dialog.
    form.setWavelengthPicker([&](int& nWaves, float& sWave, std::vector<float>& sWaves, int nTab) {
        ++opened;
        openedTab = nTab;
        start = sWave;
        nWaves = static_cast<int>(picked.size());
        sWave = picked.front();
        sWaves = picked;
        return true;
    });
    // Indexes are pasted into column 2 of rows 2..3 with column 1 left blank. Typing 400 into row
    // 2 then gives the picker its starting wavelength.
    paste("\t1.52\r\n\t1.51\r\n", 1, 2);
    view.index.userType(1, 2, "400");
    picked = {656.2725f, 587.5618f, 486.1327f};
    form.comWaveSelRefInd_Click();
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(openedTab, 0);
    EXPECT_EQ(start, 400.0f);
    // The picked values are written down from row 2. Row 4 has no index, so it gets no default
    // weight.
    EXPECT_EQ(column(1, 4), (Texts{"", "656.2725", "587.5618", "486.1327"}));
    EXPECT_EQ(column(3, 4), (Texts{"", "1.00", "1.00", ""}));  // row 4 has no index
    EXPECT_FALSE(form.GetReady(kIndex));

    // From the last row only what fits.
    view.index.setActiveCell(1, kIndexGridRows);
    // Started on the last grid row, the picker writes only its first value; the others have no row
    // to go to.
    form.comWaveSelRefInd_Click();
    EXPECT_EQ(view.index.text(1, kIndexGridRows), "656.2725");

    // The hook the picker calls writes the same way.
    form.PutPickedWavelengths(view.index, 10, {1060.0f});
    // PutPickedWavelengths writes a value with the same 4-decimal format the picker uses.
    EXPECT_EQ(view.index.text(1, 10), "1060.0000");
}
