/*
 * Drives the melt-glass window: the user picks a parent glass, gives a melt code and types or
 * pastes wavelength/index pairs into a grid, then fits the index formula to them and stores the
 * result as a new or edited glass. Two records carry the state: m_glass is the melt being built
 * and m_parent is the catalogue glass it is compared with. m_controls holds each control's text
 * and flags, and UpdateMeltState recomputes the ones that depend on parent, code and fit after
 * each change. A view must be set before any Display call; DisplayNew, DisplayEdit and
 * DisplayReview open the form through opening() and formLoad(), and Form_Unload undoes the
 * opening. Handlers wrap their work in a Refresh so the view hears of control changes once, when
 * the outermost Refresh ends.
 */
#include "melt/frm7Melt.h"

#include <algorithm>

#include "melt/GlassMelt.h"
#include "melt/MeltFit.h"
#include "model/GlassData.h"
#include "model/GlassesList.h"
#include "model/NumberFormat.h"
#include "model/Verification.h"
#include "platform/Boxes.h"
#include "platform/BusyCursor.h"
#include "platform/Clipboard.h"
#include "platform/Grid.h"
#include "platform/NumberText.h"
#include "platform/Text1252.h"
#include "shell/Bas1Setup.h"
#include "shell/CNewMsg.h"
#include "shell/CSApplication.h"
#include "shell/CSWindow.h"

// Refreshes nest: each one raises the depth, so a handler that calls another handler still
// produces a single notification.
frm7Melt::Refresh::Refresh(frm7Melt& form) : m_form(form) { ++m_form.m_refreshDepth; }

frm7Melt::Refresh::~Refresh() {
    // Only the destructor that brings the depth back to zero tells the view, and only when a view
    // is attached.
    if (--m_form.m_refreshDepth == 0 && m_form.m_view) m_form.m_view->controlsChanged();
}

namespace {

const char* const kCrLf = "\r\n";
const char* const kBlankCell = "  ";

// Both boolean fields of the state start true; designControls switches off the few that begin
// disabled.
ControlState control(const std::string& text, const std::string& toolTip = "") { return {text, toolTip, true, true}; }

// The window as designed; opening() resets m_controls to this, so nothing from an earlier session
// carries into a new one. The two "Show" buttons start disabled and are enabled by a successful
// fit.
frm7MeltControls designControls() {
    frm7MeltControls c;
    c.caption = "Melt Maker";
    c.comParent = control("&Parent material...", "Select parent material for melt glass");
    c.pnlStatus = {"Index: NOT Ready", kSectionNotReadyColour};
    c.comClipPaste = control("&Paste", "Paste data from clipboard ");
    c.comClear = control("&Clear", "Clear existing data");
    c.comWaveSelRefInd = control("&Useful wavelengths", "Get predefined spectral/laser wavelength[s]");
    c.comMeltSchott = control("", "Schott melt data");
    c.comIndexSort = control("&Sort", "Sort index data by wavelength");
    c.comIndexFit = control("Fit polynomial", "Fit chosen polynomial form to supplied data");
    c.comShowDispConsts = control("Show consts", "show the dispersion constants for melt & parent");
    c.comShowDispConsts.enabled = false;
    c.comShowIndex = control("Show index", "shows index difference over waveband");
    c.comShowIndex.enabled = false;
    c.fraWaveBand = control("Waveband:");
    c.comWaveBand = control("&Add", "Make current wavelenghts into a 'waveband' and add to waveband list");
    c.comAdd = control("&Save", "Add this material to the kalvenor database");
    c.comOK = control("&Close");
    return c;
}

// A grid cell as a number: its text when that is one, else 0.
double cellNumber(const IGrid& grid, int col, int row) {
    // Because 0 is the fallback, callers treat a typed 0, a blank cell and non-numeric text alike
    // as "no value".
    double v = 0;
    return ParseNumber(grid.text(col, row), v) ? v : 0;
}

// Columns 4 and 5 of a pair: the parent's index, held as a single, and the
// melt's minus it; blank where the parent gives no index or the melt has none.
std::string parentIndexText(float parentIndex) {
    // A parent that gives no index (0) leaves the column blank rather than showing zero.
    return parentIndex > 0 ? Format(parentIndex, "0.0000000") : kBlankCell;
}
std::string userDifferenceText(float meltIndex, float parentIndex) {
    // The subtraction is done in single precision, matching how the grid holds the melt index; for
    // example 1.5169 against a parent of 1.5168 gives about 0.0001.
    return meltIndex > 0 && parentIndex > 0 ? FormatDifference(meltIndex - parentIndex, "0.000000") : kBlankCell;
}

// The parent's index at a wavelength, 0 where it gives none.
float parentIndexAt(const GlassRecord& parent, float wave) {
    bool ok = false;
    // The ok flag is not consulted: the caller relies on the returned value alone, narrowed to
    // single precision like the grid's values.
    return static_cast<float>(EvaluateIndex(parent.definition, wave, parent.definition.formulaType, ok));
}

// Longest wavelength first; equal ones keep their order.
template <class T, class Wave>
void sortDescending(std::vector<T>& items, Wave wave) {
    // The wave functor lets one routine order both the pair structs and bare wavelengths; for
    // example 486.1, 656.3, 587.6 become 656.3, 587.6, 486.1.
    std::stable_sort(items.begin(), items.end(), [&](const T& a, const T& b) { return wave(a) > wave(b); });
}

}  // namespace

// The text formLoad hands to the hints service each time the form opens.
std::string MeltMakerHint() {
    return std::string("This form will help you create a melt glass for use in the Lumivar Plus suite") + kCrLf + kCrLf +
           "A melt glass is based upon an existing catalog glass, but its refractive index values are slightly "
           "different." +
           kCrLf + kCrLf + "To define a melt glass, you will need to define:" + kCrLf + "\ta parent material" + kCrLf +
           "\ta code name for the melt" + kCrLf + "\tat least 4 wavelength/index pairs [from melt sheet]" + kCrLf +
           kCrLf +
           "Kalvenor will then calculate the differences from the parent glass, and re-fit the index polynomial. "
           "All non-index related properties will be unchanged, except the glass name, "
           "which will be the parent glass name followed by the melt code";
}

// The code wins whenever present, even with a blank source: source "CAT", name "G1", code "7" give
// "CAT  G1 *7". With a source but no code the caption asks for a code; with neither, the fixed
// no-parent caption is used.
std::string MeltNameCaption(const std::string& source, const std::string& name, const std::string& code) {
    const std::string s = TrimBlanks(source), n = TrimBlanks(name), c = TrimBlanks(code);
    if (!c.empty()) return s + "  " + n + " *" + c;
    if (!s.empty()) return s + "  " + n + "  -  please enter a melt code!";
    return kNoParentCaption;
}

// Joins parent name and code, caps at 30 characters, then trims, so a cut that lands after a space
// leaves no trailing blank. A 28-character parent with code "AB" makes 32 characters, cut to 30:
// the parent plus " *", with the code lost.
std::string MeltName(const std::string& parentName, const std::string& code) {
    const std::string name = TrimBlanks(parentName) + " *" + TrimBlanks(code);
    return TrimBlanks(name.substr(0, std::min<std::size_t>(name.size(), 30)));
}

// The melt starts as a blank new material and the parent as an empty record until a parent is
// chosen or an existing melt is opened.
frm7Melt::frm7Melt(MeltMakerServices services) : m_services(std::move(services)), m_controls(designControls()) {
    NewMaterialReset(m_glass);
    InitGlassRecord(m_parent);
}

// The old view's grid is detached first so it can no longer call into this form; the new handler
// captures this, so the view must be reset through setView before the form goes away.
void frm7Melt::setView(I7MeltView* view) {
    if (m_view) m_view->ssRefInd().events().changed = nullptr;
    m_view = view;
    if (m_view) m_view->ssRefInd().events().changed = [this](int col, int row) { ssRefInd_Change(col, row); };
}

// The parent, sheet and wavelength callbacks gate their buttons in UpdateMeltState, so the
// controls are recomputed when the form is open; a closed form picks them up at its next opening.
void frm7Melt::setParentPicker(RecordDialog picker) {
    Refresh refresh(*this);
    m_parentPicker = std::move(picker);
    if (m_open) UpdateMeltState();
}

void frm7Melt::setMeltSheet(RecordDialog sheet) {
    Refresh refresh(*this);
    m_meltSheet = std::move(sheet);
    if (m_open) UpdateMeltState();
}

void frm7Melt::setWavelengthPicker(WavelengthPicker picker) {
    Refresh refresh(*this);
    m_wavePicker = std::move(picker);
    if (m_open) UpdateMeltState();
}

// Dereferences m_view unchecked: callers run only while a view is set.
IGrid& frm7Melt::ssRefInd() { return m_view->ssRefInd(); }

std::string frm7Melt::catalogueFolder() const {
    // An injected folder function takes precedence; without one the global catalogue path is used.
    return m_services.catalogueFolder ? m_services.catalogueFolder() : GetPathVQ();
}

std::string frm7Melt::programFolder() const {
    return m_services.programFolder ? m_services.programFolder() : CSApplication().Path();
}

// ---- Opening and closing --------------------------------------------------

bool frm7Melt::opening() {
    // Without a view the form cannot open at all.
    if (!m_view) return false;
    if (m_open) {
        // A second Display while open only brings the window forward, and returning false stops
        // the caller from reloading over the session in progress.
        m_view->showWindow(true);
        return false;
    }
    // Each opening starts from a window as designed, with blank records.
    m_open = true;
    m_controls = designControls();
    m_caller = nullptr;
    m_openingKey.clear();
    m_fitReport.clear();
    m_maySave = true;
    InitGlassRecord(m_parent);
    IGrid& grid = ssRefInd();
    // A review session leaves every cell locked, so each opening unlocks them before anything
    // else.
    grid.setLock(GridBlock::all(), false);
    grid.clearSelection();
    grid.setEnabled(true);
    return true;
}

// Always returns 0; whether the form actually opened is not reported.
std::int16_t frm7Melt::DisplayNew(bool bModal) {
    (void)bModal;  // the page switcher opens the page modeless
    Refresh refresh(*this);
    if (!opening()) return 0;
    m_services.cursor->showDefault();
    m_captionText = kMeltCaptionNew;
    m_mode = kModeNew;
    NewMaterialReset(m_glass);
    // Not opened as a dialog, so Form_Unload will switch the melt page off on closing.
    m_openedAsDialog = false;
    formLoad();
    m_view->showWindow(false);
    return 0;
}

void frm7Melt::DisplayEdit(ICallerWindow& frmCaller, const GlassRecord& glass) {
    Refresh refresh(*this);
    if (!openOver(frmCaller, glass, kModeEdit)) return;
    // Set after openOver so the save button's wording is the edit variant; the outer Refresh
    // pushes this change to the view with the rest.
    m_controls.comAdd.text = "Accept changes";
    m_controls.comAdd.toolTip = "Accept changes made to this melt glass";
}

void frm7Melt::DisplayReview(ICallerWindow& frmCaller, const GlassRecord& glass) {
    Refresh refresh(*this);
    // Locking must follow openOver, since designControls and UpdateMeltState leave the fit, sort
    // and waveband controls enabled.
    if (!openOver(frmCaller, glass, kModeReview)) return;
    LockForReview();
}

// Shared opening for edit and review: copies the stored melt, reloads its parent from the
// catalogue, loads the form and writes the stored pairs into the grid. Returns false when
// opening() refuses, leaving the caller's controls alone.
bool frm7Melt::openOver(ICallerWindow& frmCaller, const GlassRecord& glass, std::int16_t mode) {
    if (!opening()) return false;
    m_services.cursor->showHourglass();
    m_captionText = mode == kModeEdit ? kMeltCaptionEdit : kMeltCaptionReview;
    m_caller = &frmCaller;
    // The caller stays disabled until Form_Unload re-enables it.
    m_caller->setEnabled(false);
    m_mode = mode;
    m_glass = glass;
    for (int n : {kGeneral, kIndex, kTrans}) SetEditCount(n, 0);
    MeltBlock& melt = m_glass.melt;
    melt.parentName.set(melt.parentName.str());
    melt.parentSource.set(melt.parentSource.str());
    // Only an edit records the key it opened, so the save can tell it is replacing that record.
    if (mode == kModeEdit) m_openingKey = DisplayKey(m_glass);
    // A parent no longer in the database leaves the parent record blank, and
    // the comparison columns blank with it.
    ReloadParent(catalogueFolder(), melt.parentName.str(), melt.parentSource.str(), m_parent, *m_services.boxes);
    m_openedAsDialog = true;
    // Saving is possible only in edit mode; a review can never store.
    m_maySave = mode == kModeEdit;
    formLoad();
    m_view->showWindow(true);
    m_controls.pnlPolyType.text = FormulaName(m_glass.definition.formulaType);
    // A stored melt carries its fitted formula: its constants can be shown.
    m_controls.comShowDispConsts.enabled = m_controls.comShowIndex.enabled = GetReady(kIndex);
    // Must come after formLoad, whose SetupPairsGrid clears every cell.
    FillPairsGrid();
    m_services.cursor->showDefault();
    return true;
}

void frm7Melt::formLoad() {
    // The shell is told the melt form is open; Form_Unload clears the mark.
    m_services.forms->SetMeltFormOpen(true);
    CSWindow().Center(m_view->placement());
    // Wavebands are reloaded from the program folder at each opening, so bands added in another
    // session appear.
    m_bands = GetMeltWaveBands(programFolder());
    ActivateForm(false);
    FillWaveBandList();
    m_services.cursor->showDefault();
    if (m_services.hints)
        m_services.hints->Display(MeltMakerHint(), kMeltHintKey, true, kMeltHintDelayMs, kMeltHintTitle);
}

// With bSkip set (after a save) the caption and save button keep their current state; the grid is
// rebuilt and the controls recomputed either way.
void frm7Melt::ActivateForm(bool bSkip) {
    if (!bSkip) {
        m_controls.caption = m_captionText;
        m_controls.comAdd.enabled = m_maySave;
    }
    SetupPairsGrid();
    UpdateMeltState();
}

void frm7Melt::FillWaveBandList() {
    // Raised while the list is rebuilt so lstWaveBand_Click ignores any selection events the
    // rebuild raises.
    m_listFilling = true;
    MemoryListControl& list = m_controls.lstWaveBand.list;
    list.clear();
    for (std::size_t i = 0; i < m_bands.size(); ++i) {
        const int item = list.addItem(m_bands[i].name);
        // Each item carries its index into m_bands, so a click maps back to the right band
        // whatever order the list shows.
        list.setItemData(item, static_cast<std::int32_t>(i));
    }
    m_listFilling = false;
}

void frm7Melt::ForceUnload() {
    if (!m_open || !m_view) return;
    m_view->closeWindow();
    Form_Unload();  // in case the window closed without telling
}

void frm7Melt::Form_Unload() {
    // Guarded by m_open, so the view's close event and ForceUnload may both arrive without undoing
    // twice.
    if (!m_open) return;  // a window already closed ignores a second close
    m_open = false;
    // Only the modeless page opening switches its page off; dialog openings return to the caller
    // instead.
    if (!m_openedAsDialog) m_services.forms->SwitchPage(kPageMelt, false);
    if (m_caller) {
        m_caller->setEnabled(true);
        m_caller->bringToFront();
    }
    m_services.forms->SetMeltFormOpen(false);
    m_caller = nullptr;
    m_services.cursor->showDefault();
}

void frm7Melt::comOK_Click() {
    // Closing the window is expected to reach Form_Unload through the view.
    if (m_open && m_view) m_view->closeWindow();
}

// ---- Section status -------------------------------------------------------

std::int16_t frm7Melt::GetEditCount(int section) const { return ::GetEditCount(m_glass, section); }
// These wrappers forward to the shared record functions, always on m_glass, the melt being built.
bool frm7Melt::GetReady(int section) const { return ::GetReady(m_glass, section); }
void frm7Melt::SetReady(int section, bool ready) { ::SetReady(m_glass, section, ready); }
void frm7Melt::IncrementEditCount(int section) { ::IncrementEditCount(m_glass, section); }
void frm7Melt::SetEditCount(int section, int count) { ::SetEditCount(m_glass, section, count); }
void frm7Melt::NormaliseFormRecord() { NormaliseGlassRecord(m_glass); }

void frm7Melt::ShowSectionStatus() {
    const bool ready = GetReady(kIndex);
    m_controls.pnlStatus.text = std::string(kSectionNames[kIndex]) + (ready ? ": Ready" : ": NOT Ready");
    m_controls.pnlStatus.back = ready ? kSectionReadyColour : kSectionNotReadyColour;
    // The glass code is shown only once the index section is ready, that is after a fit or for a
    // stored melt.
    m_controls.lblGlassCode.text = ready ? std::to_string(m_glass.definition.glassCode) : "";
}

// Recomputes every control that depends on parent, melt code, fit state and the injected dialogs.
// Saving needs all of: a parent, a non-blank code, a ready index section and m_maySave.
void frm7Melt::UpdateMeltState() {
    MeltBlock& melt = m_glass.melt;
    melt.meltCode.set(melt.meltCode.str());
    melt.parentName.set(melt.parentName.str());
    melt.parentSource.set(melt.parentSource.str());
    const std::string code = melt.meltCode.str();
    const bool hasParent = !melt.parentName.isBlank();
    bool canSave = hasParent && !code.empty();
    // An empty code shows the request text, which txtMeltCode_Commit knows how to strip if the
    // user types after it.
    m_controls.txtMeltCode.text = code.empty() ? kEnterMeltCode : code;

    // Nothing of a review may change the pairs, whatever the parent.
    const bool tools = hasParent && editable();
    frm7MeltControls& c = m_controls;
    c.pnlMelt.visible = hasParent;
    c.comClipPaste.enabled = tools;
    c.comClear.enabled = tools;
    // Buttons that open an injected dialog stay disabled until that dialog has been supplied.
    c.comWaveSelRefInd.enabled = tools && static_cast<bool>(m_wavePicker);
    c.comMeltSchott.enabled = tools && static_cast<bool>(m_meltSheet);
    c.fraWaveBand.enabled = tools;
    for (ControlState* s : {&c.comClear, &c.comWaveSelRefInd, &c.comMeltSchott, &c.fraWaveBand})
        s->visible = hasParent;
    // Choosing a parent needs no parent already, only an editable session and a picker.
    c.comParent.enabled = editable() && static_cast<bool>(m_parentPicker);

    canSave = canSave && GetReady(kIndex);
    ShowSectionStatus();
    c.lblMeltName.text = MeltNameCaption(melt.parentSource.str(), melt.parentName.str(), code);
    c.comAdd.enabled = canSave && m_maySave;
}

// Disables every editing control and locks all cells; only the close button and the two "Show"
// buttons keep their state.
void frm7Melt::LockForReview() {
    frm7MeltControls& c = m_controls;
    for (ControlState* s : {&c.comClear, &c.comWaveSelRefInd, &c.comClipPaste, &c.comIndexFit, &c.comIndexSort,
                            &c.comMeltSchott, &c.comWaveBand, &c.comAdd, &c.comParent, &c.txtMeltCode})
        s->enabled = false;
    c.lstWaveBand.enabled = false;
    ssRefInd().setLock(GridBlock::all(), true);
}

// ---- The pairs grid -------------------------------------------------------

void frm7Melt::SetupPairsGrid() {
    // Row 0 holds headings and columns 1 to kPairCols hold the pair data; the whole text is
    // cleared first, so any pairs must be written afterwards.
    IGrid& grid = ssRefInd();
    grid.clearText(GridBlock::all());
    grid.setMaxRows(kPairRows);
    grid.setMaxCols(kPairCols);
    const char* const headings[kPairCols] = {" ",
                                             "wave [nm]",
                                             "melt glass index [user data]",
                                             "parent glass index [cat data]",
                                             "difference [user-cat]",
                                             "difference [fit-cat]"};
    const CellType types[kPairCols] = {CellType::staticText(),
                                       CellType::number(4, 10, 30000),
                                       CellType::number(7, 1, 9),
                                       CellType::staticText(CellAlign::Right),
                                       CellType::staticText(CellAlign::Right),
                                       CellType::staticText(CellAlign::Right)};
    // Room for each heading whole; the numbers ("30000.0000", "1.5168000") are narrower.
    const double widths[kPairCols] = {3, 11, 28, 29, 21, 20};
    for (int c = 1; c <= kPairCols; ++c) {
        grid.setText(c, 0, headings[c - 1]);
        grid.setCellType(GridBlock::columns(c, c), types[c - 1]);
        // Only the wavelength and melt-index columns are typed into; the symbol, parent and
        // difference columns are computed.
        grid.setLock(GridBlock::columns(c, c), c != kPairWave && c != kPairMelt);
        grid.setColWidth(c, widths[c - 1]);
    }
    // The fit column stays hidden until a successful fit fills it.
    hideFitColumn();
}

void frm7Melt::hideFitColumn() { ssRefInd().setColHidden(kPairFitDiff, true); }

void frm7Melt::SetWaveSymbol(int row, float wave) { ssRefInd().setText(kPairSymbol, row, WaveSymbolText(wave)); }

// Recomputes the computed columns of one row from its wavelength and melt-index cells.
void frm7Melt::RefreshPairRow(int row) {
    IGrid& grid = ssRefInd();
    const auto wave = static_cast<float>(cellNumber(grid, kPairWave, row));
    float parentIndex = 0;
    // A zero wavelength (blank or unparsable) leaves the parent index 0, so both comparison
    // columns go blank too.
    if (wave != 0) {
        parentIndex = parentIndexAt(m_parent, wave);
        SetWaveSymbol(row, wave);
    } else {
        grid.setText(kPairSymbol, row, "");  // no wavelength, no line
    }
    const auto meltIndex = static_cast<float>(cellNumber(grid, kPairMelt, row));
    grid.setText(kPairParent, row, parentIndexText(parentIndex));
    grid.setText(kPairUserDiff, row, userDifferenceText(meltIndex, parentIndex));
}

// Writes the stored pairs as one tab-separated block covering rows 1 to count and columns symbol
// to user difference; the fit column is left alone. The pair arrays are 1-based.
void frm7Melt::FillPairsGrid() {
    const MeltBlock& melt = m_glass.melt;
    // A count outside 0..kMaxMeltPairs is clamped; with none the grid is not touched, so callers
    // clear it first.
    const int count = std::clamp<int>(melt.pairCount, 0, kMaxMeltPairs);
    if (count == 0) return;
    std::string text;
    for (std::size_t i = 1; i <= static_cast<std::size_t>(count); ++i) {
        const float wave = melt.pairWavelength[i];
        const double meltIndex = melt.pairIndex[i];
        const float parentIndex = parentIndexAt(m_parent, wave);
        text += WaveSymbolText(wave) + '\t' + ShortestText(wave) + '\t' + ShortestText(meltIndex) + '\t' +
                parentIndexText(parentIndex) + '\t' + userDifferenceText(static_cast<float>(meltIndex), parentIndex) +
                kCrLf;
    }
    ssRefInd().setBlockText(GridBlock::range(kPairSymbol, 1, kPairUserDiff, count), text);
}

void frm7Melt::ReadPairsFromGrid() {
    IGrid& grid = ssRefInd();
    struct Pair {
        float wave;
        double index;
    };
    std::vector<Pair> pairs;
    for (int r = 1; r <= grid.maxRows(); ++r) {
        const auto wave = static_cast<float>(cellNumber(grid, kPairWave, r));
        // The index as a single, as the grid holds it: about seven digits.
        const double index = static_cast<float>(cellNumber(grid, kPairMelt, r));
        if (wave != 0 && index != 0) pairs.push_back({wave, index});
    }
    // The cap applies before sorting, so rows beyond the limit are dropped by position, not by
    // wavelength.
    if (pairs.size() > static_cast<std::size_t>(kMaxMeltPairs)) pairs.resize(kMaxMeltPairs);
    sortDescending(pairs, [](const Pair& p) { return p.wave; });
    MeltBlock& melt = m_glass.melt;
    melt.pairCount = static_cast<std::int16_t>(pairs.size());
    // Both arrays are zeroed first so entries beyond the new count hold no stale pairs.
    melt.pairWavelength.fill(0);
    melt.pairIndex.fill(0);
    for (std::size_t i = 1; i <= pairs.size(); ++i) {
        melt.pairWavelength[i] = pairs[i - 1].wave;
        melt.pairIndex[i] = pairs[i - 1].index;
    }
    // Clearing everything also empties the fit column; comIndexSort refills it where needed.
    grid.clearText(GridBlock::all());
    FillPairsGrid();
}

// Only the wavelength column counts here: rows without an index are kept, and there is no cap.
std::vector<float> frm7Melt::ReadGridWavelengths() const {
    IGrid& grid = m_view->ssRefInd();
    std::vector<float> waves;
    for (int r = 1; r <= grid.maxRows(); ++r) {
        double v = 0;
        if (ParseNumber(grid.text(kPairWave, r), v) && v != 0) waves.push_back(static_cast<float>(v));
    }
    sortDescending(waves, [](float w) { return w; });
    return waves;
}

// Any change to the pairs invalidates a fit: the index section goes not ready, the fit column is
// hidden and the fit can be run again. UpdateMeltState then disables saving.
void frm7Melt::pairsChanged() {
    hideFitColumn();
    m_controls.comIndexFit.enabled = true;
    m_controls.comShowDispConsts.enabled = false;
    m_controls.comShowIndex.enabled = false;
    m_controls.lblError.text.clear();
    SetReady(kIndex, false);
    UpdateMeltState();
}

void frm7Melt::ssRefInd_Change(int col, int row) {
    // Only typed columns in data rows of an open, editable session matter; writes to the computed
    // columns, such as RefreshPairRow's, are ignored here.
    if (!m_open || !editable() || (col != kPairWave && col != kPairMelt) || row < 1 || row > kPairRows) return;
    Refresh refresh(*this);
    RefreshPairRow(row);
    pairsChanged();
}

// Wipes the grid and every stored pair, and marks the record as no longer a melt until it is saved
// again.
void frm7Melt::comClear_Click() {
    if (!m_open || !editable()) return;
    Refresh refresh(*this);
    ssRefInd().clearText(GridBlock::all());
    MeltBlock& melt = m_glass.melt;
    melt.meltFlag = kFalse;
    melt.pairCount = 0;
    melt.secondCount = 0;
    melt.pairWavelength.fill(0);
    melt.pairIndex.fill(0);
    melt.secondTable[1].fill(0);
    melt.secondTable[3].fill(0);
    pairsChanged();
}

void frm7Melt::comClipPaste_Click() {
    // Pasting needs a parent, since the comparison columns are computed from it.
    if (!m_open || !editable() || m_glass.melt.parentName.isBlank()) return;
    Refresh refresh(*this);
    IGrid& grid = ssRefInd();
    // Only the wavelength and the index take typing: a paste starts in one of them.
    const int col = grid.activeCol() == kPairMelt ? kPairMelt : kPairWave;
    // The start row is at least 1, so a paste never lands in the heading row; each written cell
    // goes through ssRefInd_Change like typing.
    PasteGridText(grid, col, std::max(grid.activeRow(), 1), m_services.clipboard->text(),
                  [this](int c, int r) { ssRefInd_Change(c, r); });
}

void frm7Melt::comWaveSelRefInd_Click() {
    if (!m_open || !editable() || !m_wavePicker || m_glass.melt.parentName.isBlank()) return;
    Refresh refresh(*this);
    IGrid& grid = ssRefInd();
    const int row = grid.activeRow();
    if (row < 1) return;
    int nWaves = 0;
    // The current row's wavelength is offered to the picker as its starting choice.
    auto sWave = static_cast<float>(cellNumber(grid, kPairWave, row));
    std::vector<float> sWaves;
    if (!m_wavePicker(nWaves, sWave, sWaves, 0) || nWaves < 1) return;
    // For a single choice the picker's scalar result is used; for several, list entries beyond the
    // count it reports are dropped, so nWaves 3 with five entries writes three rows from the
    // current one down.
    if (nWaves == 1) sWaves = {sWave};
    else if (sWaves.size() > static_cast<std::size_t>(nWaves)) sWaves.resize(static_cast<std::size_t>(nWaves));
    std::vector<std::string> values;
    for (float w : sWaves) values.push_back(ShortestText(w));
    // Rows past the last one are dropped; each written cell counts as typed.
    PutColumnValues(grid, kPairWave, row, values, [this](int c, int r) { ssRefInd_Change(c, r); });
}

void frm7Melt::comMeltSchott_Click() {
    if (!m_open || !editable() || !m_meltSheet || m_glass.melt.parentName.isBlank()) return;
    Refresh refresh(*this);
    // The sheet edits a copy, so a cancelled dialog leaves the melt untouched.
    GlassRecord sheet = m_glass;
    if (!m_meltSheet(sheet)) return;
    m_glass = sheet;
    // The sheet's seven pairs replace every row, not only the first seven.
    ssRefInd().clearText(GridBlock::all());
    FillPairsGrid();
    pairsChanged();
}

// Compacts and sorts the pairs without calling pairsChanged, so a fit stays valid through a sort.
void frm7Melt::comIndexSort_Click() {
    if (!m_open || !editable()) return;
    Refresh refresh(*this);
    ReadPairsFromGrid();
    // A fitted melt's pairs are in order already: its fit column still belongs to them.
    IGrid& grid = ssRefInd();
    if (GetReady(kIndex) && !grid.colHidden(kPairFitDiff)) {
        const FitDifferences differences = ShowFitDifferences(m_glass, m_parent);
        if (m_glass.melt.pairCount > 0)
            grid.setBlockText(GridBlock::range(kPairFitDiff, 1, kPairFitDiff, m_glass.melt.pairCount),
                              differences.columnText);
    }
}

void frm7Melt::lstWaveBand_Click(int index) {
    // Ignored while FillWaveBandList rebuilds the list.
    if (!m_open || !editable() || m_listFilling) return;
    const MemoryListControl& list = m_controls.lstWaveBand.list;
    if (index < 0 || index >= list.count()) return;
    const std::int32_t b = list.itemData(index);
    // Item data outside m_bands is ignored rather than indexed.
    if (b < 0 || b >= static_cast<std::int32_t>(m_bands.size())) return;
    Refresh refresh(*this);
    m_controls.lstWaveBand.list.select(index);
    IGrid& grid = ssRefInd();
    grid.clearText(GridBlock::all());
    const std::vector<float>& waves = m_bands[static_cast<std::size_t>(b)].waves;
    // Bands longer than the grid are cut to its rows; the melt column is left blank, so the
    // difference columns stay blank until indices are typed.
    const int n = std::min<int>(static_cast<int>(waves.size()), kPairRows);
    for (int k = 1; k <= n; ++k) {
        grid.setText(kPairWave, k, ShortestText(waves[static_cast<std::size_t>(k - 1)]));
        RefreshPairRow(k);
    }
    pairsChanged();
}

void frm7Melt::comWaveBand_Click() {
    if (!m_open || !editable()) return;
    Refresh refresh(*this);
    IBoxes& boxes = *m_services.boxes;
    const std::string name = boxes.input(kBandNamePrompt, kBandNameTitle, "");
    // An empty name cancels.
    if (name.empty()) return;
    std::vector<float> waves = ReadGridWavelengths();
    // Too few wavelengths in the grid also cancels, without a message.
    if (static_cast<int>(waves.size()) < kMinBandWaves) return;
    // AddMeltWaveBand may refuse the band; it is given the message service for reporting that.
    if (!AddMeltWaveBand(m_bands, name, std::move(waves), boxes)) return;
    FillWaveBandList();
    std::string error;
    // A failed write keeps the band for this session only; the message says so and adds the error
    // text.
    if (!SaveMeltWaveBands(m_bands, programFolder(), &error))
        boxes.show(kBoxExclamation, "The waveband '" + name + "' is in the list for now, but it could not be kept in '" +
                                        kMeltWaveBandFile + "':" + kCrLf + kCrLf + error,
                   kBandNameTitle);
}

// ---- Melt code and parent ---------------------------------------------------

void frm7Melt::txtMeltCode_Commit(const std::string& text) {
    if (!m_open || !editable()) return;
    Refresh refresh(*this);
    std::string typed = TrimBlanks(text);
    // Typed after the request without replacing it: the code is what follows.
    const std::string_view request = kEnterMeltCode;
    // For example, with the request text shown and the user typing " 7" after it, the committed
    // text is the request followed by "7", and only "7" is kept.
    if (typed.size() > request.size() && typed.compare(0, request.size(), request) == 0)
        typed = TrimBlanks(typed.substr(request.size()));
    // The request itself is never taken as a code, and a change of case alone is ignored; an empty
    // entry does replace a non-empty code.
    if (typed != kEnterMeltCode && UpperCase1252(typed) != UpperCase1252(m_glass.melt.meltCode.str())) {
        m_glass.melt.meltCode.set(typed);
    }
    // The box shows the code the record holds, whatever was typed.
    UpdateMeltState();
}

// The chosen glass becomes both the parent and the starting point of the melt, so all non-index
// properties are inherited. The grid and any fit are cleared, since the old pairs referred to
// another parent.
void frm7Melt::comParent_Click() {
    if (!m_open || !editable() || !m_parentPicker) return;
    Refresh refresh(*this);
    GlassRecord chosen;
    InitGlassRecord(chosen);
    if (!m_parentPicker(chosen)) return;
    m_glass = chosen;
    m_parent = chosen;
    m_fitReport.clear();
    m_controls.pnlPolyType.text = FormulaName(m_glass.definition.formulaType);
    UpdateMeltState();
    ssRefInd().clearText(GridBlock::all());
    m_controls.comIndexFit.enabled = true;
    m_controls.comShowDispConsts.enabled = false;
    m_controls.comShowIndex.enabled = false;
    m_controls.lblError.text.clear();
    hideFitColumn();
}

// ---- The fit and its two boxes ----------------------------------------------

void frm7Melt::comIndexFit_Click() {
    if (!m_open || !editable()) return;
    Refresh refresh(*this);
    m_services.cursor->showHourglass();
    ReadPairsFromGrid();
    // With too few pairs the fit will show a message, so the hourglass is dropped first.
    if (m_glass.melt.pairCount < kMinMeltPairs) m_services.cursor->showDefault();  // before the box asks for more
    const MeltFitResult result = FitMeltGlass(m_glass, m_parent, m_fitReport, *m_services.boxes);
    frm7MeltControls& c = m_controls;
    IGrid& grid = ssRefInd();
    switch (result.outcome) {
    case MeltFitOutcome::kFitted: {
        const int n = m_glass.melt.pairCount;
        grid.setRedraw(false);
        // The differences text covers exactly the stored pairs, rows 1 to pairCount.
        if (n > 0) grid.setBlockText(GridBlock::range(kPairFitDiff, 1, kPairFitDiff, n), result.differences.columnText);
        grid.setRedraw(true);
        grid.setColHidden(kPairFitDiff, false);
        c.lblError.text = result.differences.averageLine;
        // The fit button stays off until the pairs change again, through pairsChanged.
        c.comIndexFit.enabled = false;
        c.comShowDispConsts.enabled = true;
        c.comShowIndex.enabled = true;
        break;
    }
    case MeltFitOutcome::kFitFailed:
        // The differences would be those of the formula before the fit.
        hideFitColumn();
        c.lblError.text.clear();
        c.comShowDispConsts.enabled = false;
        c.comShowIndex.enabled = false;
        break;
    // With too few pairs the fit state is left as it was, apart from the result label.
    case MeltFitOutcome::kTooFewPairs:
        c.lblError.text.clear();
        break;
    // These two outcomes leave the controls as they are.
    case MeltFitOutcome::kParentUnusable:
    case MeltFitOutcome::kNoWaveband:
        break;
    }
    UpdateMeltState();
    m_services.cursor->showDefault();
}

void frm7Melt::comShowDispConsts_Click() {
    if (m_open) ShowDispersionConstants(m_glass, m_parent, *m_services.boxes);
}

void frm7Melt::comShowIndex_Click() {
    if (m_open) ShowIndexComparison(m_glass, m_parent, *m_services.boxes);
}

// ---- Save -----------------------------------------------------------------

std::string frm7Melt::BuildMeltName(GlassRecord& glass) const {
    glass.definition.name.set(MeltName(glass.melt.parentName.str(), glass.melt.meltCode.str()));
    return DisplayKey(glass);
}

void frm7Melt::comAdd_Click() {
    // Guarded by m_maySave, so a review session can never store even if the button is reached.
    if (!m_open || !m_maySave) return;
    Refresh refresh(*this);
    SaveRequest request;
    request.isNew = m_mode == kModeNew;
    request.openedKey = m_openingKey;
    request.keyOf = [this](GlassRecord& glass) { return BuildMeltName(glass); };
    // Applied just before storing, so only a saved record is marked as a melt.
    request.beforeStore = [](GlassRecord& glass) { glass.melt.meltFlag = kTrue; };
    const SaveResult result = SaveGlassRecord(m_glass, request, *m_services.store, *m_services.boxes);
    if (result != SaveResult::Saved) {
        UpdateMeltState();  // the normalisation may have renewed the glass code
        return;
    }
    // A new melt clears the form for the next one; an edit refreshes the manage page's list when
    // that page is current.
    if (m_mode == kModeNew) resetAfterSave();
    else if (m_services.forms->CurrentPage() == kPageManage && m_services.editors) m_services.editors->UpdatesGlasssAftEdit();
    SetEditCount(kGeneral, 0);
    UpdateMeltState();
}

// Returns to a blank melt with no parent; ready flags are reset (index not ready, so saving stays
// off) and ActivateForm(true) rebuilds the grid while keeping the caption.
void frm7Melt::resetAfterSave() {
    InitGlassRecord(m_glass);
    for (int n : {kGeneral, kIndex, kTrans, kOther}) SetReady(n, false);
    SetReady(kDnDt, true);
    // The next melt starts from nothing: its parent is chosen anew.
    InitGlassRecord(m_parent);
    m_fitReport.clear();
    m_controls.pnlPolyType.text.clear();
    m_controls.lblError.text.clear();
    m_controls.comIndexFit.enabled = true;
    m_controls.comShowDispConsts.enabled = false;
    m_controls.comShowIndex.enabled = false;
    ActivateForm(true);
}
