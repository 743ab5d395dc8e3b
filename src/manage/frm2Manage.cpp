/*
 * Runs the Manage page over its own copy of the store's collection. FillGrid shows each record
 * with a valid identity as a row, and the row's hidden seventh column holds the record's 1-based
 * index in m_glasses. recordOfRow reads that index back whenever a selection or the sorted grid
 * must be mapped to records. Duplicate, delete and sort change the array and then call finish,
 * which hands the array to the store to save. setView must come before Display, and m_initialising
 * keeps the combo and sort handlers inert while the form is laid out.
 */
#include "manage/frm2Manage.h"

#include <algorithm>
#include <charconv>
#include <span>

#include "manage/CatalogueOutput.h"
#include "manage/DesignFileOutput.h"
#include "model/GlassData.h"
#include "model/GlassesList.h"
#include "model/NumberFormat.h"
#include "model/Verification.h"
#include "platform/Boxes.h"
#include "platform/BusyCursor.h"
#include "platform/Clock.h"
#include "platform/Grid.h"
#include "platform/PointerBoxes.h"
#include "platform/Text1252.h"
#include "shell/CSWindow.h"
#include "shell/MainMDILogic.h"
#include "shell/ManageForms.h"

namespace {

// Back colour of a row's first cell when its record's melt flag is non-zero; other rows get the
// button face colour.
constexpr Colour kMeltColour = 0x80FFFF;
// Character widths of the six visible columns; names want the most room.
constexpr double kColWidths[6] = {20, 14, 16, 15, 13, 14};

// One grid row as TAB-separated cells ending in CR LF, so that FillGrid can join all rows into one
// block and write them in a single call. The last cell is index, the record's 1-based place in the
// array, for the hidden column: record 0 gets "1", which recordOfRow turns back into 0.
std::string rowText(const GlassRecord& g, int index) {
    const GlassDefinition& d = g.definition;
    float nMin = 0, nMax = 0;
    IndexAtRangeEnds(g, nMin, nMax);
    std::string name = d.name.str(), source = d.source.str();
    // A TAB or a line break in a text would split the block.
    for (std::string* t : {&name, &source})
        for (char& c : *t)
            if (c == '\t' || c == '\r' || c == '\n') c = ' ';
    return name + "\t" + source + "\t" + Format(static_cast<double>(d.lowerWavelength), "0.0") + " - " +
           Format(static_cast<double>(d.upperWavelength), "0.0") + "\t" + Format(nMin, "0.000") + " - " +
           Format(nMax, "0.000") + "\t" + ShortDateText(g.lastStored) + "\t" + SetReadyCell(g).text + "\t" +
           std::to_string(index) + "\r\n";
}

}  // namespace

// The default case covers kTargetBoth and any other value; kTargetDesign with prefix " to " gives
// " to Lumivar3D/Tol", which ends the export questions.
std::string TargetText(int target, const std::string& prefix) {
    switch (target) {
    case kTargetDesign: return prefix + "Lumivar3D/Tol";
    case kTargetCatalogue: return prefix + "Vitrarch only";
    default: return prefix + "Lumivar3D/Tol & Vitrarch";
    }
}

// services.boxes is dereferenced here for the remove dialog, so it must already be set. While this
// object lives, the editors' update after a saved edit comes to UpdatesGlasssAftEdit.
frm2Manage::frm2Manage(ManagePageServices services)
    : m_services(std::move(services)),
      m_deleteDialog([this](const std::vector<GlassRecord>& kept) { SetGlasses(kept); }),
      m_removeDialog(*m_services.boxes) {
    if (m_services.editors) m_services.editors->setManageUpdate([this] { UpdatesGlasssAftEdit(); });
}

// Clearing the hook keeps an edit saved after the page is gone from calling into it.
frm2Manage::~frm2Manage() {
    if (m_services.editors) m_services.editors->setManageUpdate(nullptr);
}

void frm2Manage::setView(IManageView* view) { m_view = view; }

// The collection is copied before SetupForm because the FillGrid it calls reads m_glasses. With
// bModal, showWindow returns only after the page has closed.
int frm2Manage::Display(bool bModal) {
    if (m_open || !m_view) return m_result;
    if (m_services.cursor) m_services.cursor->showHourglass();
    m_initialising = true;
    m_result = 0;
    takeCollection();
    m_open = true;
    // The form's load.
    CSWindow().Center(m_view->placement());
    SetupForm();
    m_initialising = false;
    if (m_services.cursor) m_services.cursor->showDefault();
    m_view->showWindow(bModal);
    return m_result;
}

void frm2Manage::ForceUnload() {
    if (m_open && m_view) m_view->closeWindow();
}

void frm2Manage::comOK_Click() { ForceUnload(); }

void frm2Manage::Form_Unload() {
    if (!m_open) return;  // a page already closed ignores a second close
    m_open = false;
    if (m_services.switchPage) m_services.switchPage(kPageManage, false);
}

void frm2Manage::setEnabled(bool enabled) {
    if (m_view) m_view->setEnabled(enabled);
}

void frm2Manage::bringToFront() {
    if (m_view) m_view->bringToFront();
}

// Each opening starts with deliveries to both targets in overwrite mode, whatever was chosen
// before. Columns 1 to 6 take the six headings and widths, and the seventh, which holds the index,
// is hidden.
void frm2Manage::SetupForm() {
    m_target = kTargetBoth;
    m_mode = kOverwriteExisting;
    m_view->setUpdateProg(m_target);
    m_view->setDataOverWrite(m_mode);
    IGrid& grid = m_view->ssGlassesCurr();
    grid.clearSelection();
    grid.setMaxCols(kManageCols);
    grid.setColHidden(0, true);
    for (int c = 1; c <= kManageCols - 1; ++c) {
        grid.setText(c, 0, kManageHeadings[c - 1]);
        grid.setColWidth(c, kColWidths[c - 1]);
    }
    grid.setCellType(GridBlock::columns(1, kManageCols), CellType::staticText());
    grid.setColHidden(kManageIndexCol, true);
    FillGrid();
}

// shown maps grid row r to array index shown[r - 1] only until the grid is sorted; code that runs
// later reads the hidden column instead. Take three records where the second has no valid
// identity: rows 1 and 2 show records 0 and 2, and their hidden cells hold "1" and "3".
void frm2Manage::FillGrid() {
    if (!m_view) return;
    IGrid& grid = m_view->ssGlassesCurr();
    std::string block;
    std::vector<int> shown;
    for (std::size_t i = 0; i < m_glasses.size(); ++i) {
        if (!IsValidGlassIdent(m_glasses[i])) continue;
        shown.push_back(static_cast<int>(i));
        block += rowText(m_glasses[i], static_cast<int>(i) + 1);
    }
    const int rows = static_cast<int>(shown.size());
    grid.setRedraw(false);
    grid.setMaxRows(rows);
    if (rows > 0) grid.setBlockText(GridBlock::range(1, 1, kManageCols, rows), block);
    for (int r = 1; r <= rows; ++r) {
        const GlassRecord& g = m_glasses[static_cast<std::size_t>(shown[static_cast<std::size_t>(r - 1)])];
        grid.setBackColour(GridBlock::cell(1, r), g.melt.meltFlag != 0 ? kMeltColour : kColourButtonFace);
        grid.setBackColour(GridBlock::cell(kManageReadyCol, r), SetReadyCell(g).backColour);
    }
    grid.setColHidden(kManageIndexCol, true);
    // The active row stays within the rows there are.
    if (rows > 0 && grid.activeRow() > rows) grid.setActiveCell(std::max(grid.activeCol(), 1), rows);
    grid.setRedraw(true);
}

// Accepts only a whole decimal number from 1 to the array's size after trimming. "3" gives 2,
// while "", "3x", "0" or a row outside the grid give -1. m_view must be set, as every caller
// checks first.
int frm2Manage::recordOfRow(int row) const {
    const IGrid& grid = m_view->ssGlassesCurr();
    if (row < 1 || row > grid.maxRows()) return -1;
    const std::string text = TrimBlanks(grid.text(kManageIndexCol, row));
    int index = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), index);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return -1;
    if (index < 1 || index > static_cast<int>(m_glasses.size())) return -1;
    return index - 1;
}

// A block's first row of -1 or below 1 becomes row 1, and a last row of -1 or past the grid
// becomes the last row. So with ten rows the block {-1, 5} gives rows 1 to 10. Without a block,
// the active row is taken, clamped into the grid. Rows whose hidden cell names no record are
// skipped, so the result may be empty.
std::vector<int> frm2Manage::GetSelectedRows() const {
    std::vector<int> indexes;
    if (!m_view) return indexes;
    const IGrid& grid = m_view->ssGlassesCurr();
    const int rows = grid.maxRows();
    if (rows < 1) return indexes;
    int first = 0, last = 0;
    if (const auto block = grid.selectedBlock()) {
        first = block->first < 1 ? 1 : block->first;  // -1: whole columns, every row
        last = block->first == -1 || block->last == -1 || block->last > rows ? rows : block->last;
    } else {
        first = last = std::clamp(grid.activeRow(), 1, rows);
    }
    for (int r = first; r <= last; ++r)
        if (const int i = recordOfRow(r); i >= 0) indexes.push_back(i);
    return indexes;
}

// Only the first row of a selected block counts, so Edit and Duplicate act on one record even when
// several rows are selected.
int frm2Manage::singleSelectedRecord() const {
    if (!m_view) return -1;
    const IGrid& grid = m_view->ssGlassesCurr();
    const int rows = grid.maxRows();
    if (rows < 1) return -1;
    const auto block = grid.selectedBlock();
    const int row = block ? block->first : grid.activeRow();
    return recordOfRow(std::clamp(row, 1, rows));
}

std::vector<GlassRecord> frm2Manage::CopyGlassRange(const std::vector<int>& indexes) const {
    std::vector<GlassRecord> out;
    out.reserve(indexes.size());
    for (int i : indexes) out.push_back(m_glasses[static_cast<std::size_t>(i)]);
    return out;
}

// The same records the grid shows, but in the array's order, not the grid's.
std::vector<GlassRecord> frm2Manage::shownGlasses() const {
    std::vector<GlassRecord> out;
    for (const auto& g : m_glasses)
        if (IsValidGlassIdent(g)) out.push_back(g);
    return out;
}

// Clicks raised during setup, and indexes outside the three targets, leave the target as it was.
void frm2Manage::cmbUpdateProg_Click(int index) {
    if (m_initialising || index < kTargetDesign || index > kTargetBoth) return;
    m_target = index;
}

void frm2Manage::cmbDataOverWrite_Click(int index) {
    if (m_initialising || (index != kOverwriteExisting && index != kLeaveExisting)) return;
    m_mode = static_cast<ExistingMaterials>(index);
}

// Delivers every shown record whatever is selected; with twelve, the question reads "...export all
// 12 materials" and then the target.
void frm2Manage::comExtAddAll_Click() {
    const std::vector<GlassRecord> all = shownGlasses();
    if (all.empty()) return;
    deliver(all,
            "Are you sure that you want to export all " + std::to_string(all.size()) + " materials" +
                TargetText(m_target, " to "),
            false);
}

void frm2Manage::comExtAddSel_Click() {
    const std::vector<GlassRecord> selected = CopyGlassRange(GetSelectedRows());
    if (selected.empty()) return;
    std::string question = "Are you sure that you want to export ";
    if (selected.size() == 1)
        question += selected[0].definition.name.str() + " [" + selected[0].definition.source.str() + "]";
    else
        question += "the selected material[s]";
    deliver(selected, question + TargetText(m_target, " to "), false);
}

void frm2Manage::comExtSynch_Click() {
    const std::vector<GlassRecord> all = shownGlasses();
    if (all.empty()) return;
    deliver(all,
            "Are you sure that you want to force " + TargetText(m_target, "") + " to ONLY have these " +
                std::to_string(all.size()) + " materials as the custom glasses",
            true);
}

void frm2Manage::helpNote(const std::string& text) {
    if (m_services.helpNote) m_services.helpNote(text, false);
}

// step is total / 50, but at least 1, and a note is made when done is a multiple of step or equals
// total. With 120 entries the notes come at 2, 4 ... 120; with 30, at every entry. The callback
// captures this.
OutputProgress frm2Manage::progressNote(const std::string& target) {
    // About fifty steps, each repainting the windows.
    return [this, target](std::size_t done, std::size_t total) {
        const std::size_t step = std::max<std::size_t>(1, total / 50);
        if (done % step == 0 || done == total)
            helpNote("Writing materials to " + target + ": " + std::to_string(done) + " of " + std::to_string(total));
    };
}

// Nothing is written unless CheckReadyForExport accepts the records and the user answers OK. The
// design files are written first, and the catalogue only while ok is still true, so a design
// failure leaves the catalogue untouched. A target whose FoundLQP or FoundVQ is false is skipped
// without a message. The catalogue's outcome is not checked.
void frm2Manage::deliver(const std::vector<GlassRecord>& glasses, const std::string& question, bool synchronise) {
    IBoxes& boxes = *m_services.boxes;
    const int n = static_cast<int>(glasses.size());
    if (!CheckReadyForExport(1, n, glasses, boxes)) return;
    if (boxes.show(kBoxQuestionOkCancel, question) != kAnswerOk) return;
    PointerBoxes toldBoxes(boxes, m_services.cursor);
    const auto hourglass = [this] {
        if (m_services.cursor) m_services.cursor->showHourglass();
    };
    bool ok = true;
    if ((m_target == kTargetDesign || m_target == kTargetBoth) && FoundLQP()) {
        hourglass();
        const OutputProgress progress = progressNote("Lumivar3D/Tol");
        // The tolerancer's file only where its folder is set and exists.
        ok = synchronise ? SynchroniseDesignFiles(GetPathLQP(), GetPathLQTol(), glasses, toldBoxes, progress)
                         : UpdateDesignFiles(GetPathLQP(), GetPathLQTol(), glasses, m_mode, toldBoxes, progress);
    }
    if (ok && (m_target == kTargetCatalogue || m_target == kTargetBoth) && FoundVQ()) {
        hourglass();
        const OutputProgress progress = progressNote("VitrarchQX");
        // Unlike the design files, the catalogue's synchronise also receives the overwrite mode.
        if (synchronise) SynchroniseCatalogue(GetPathVQ(), glasses, m_mode, toldBoxes, progress);
        else ExportToCatalogue(GetPathVQ(), glasses, m_mode, toldBoxes, progress);
    }
    helpNote("");
    if (m_services.cursor) m_services.cursor->showDefault();
}

void frm2Manage::comExtRemove_Click() { m_removeDialog.Display(); }

// The record is edited in place in the array, with this page as the caller that the editors
// disable and bring back.
void frm2Manage::comEdit_Click() {
    const int i = singleSelectedRecord();
    if (i < 0 || !m_services.editors) return;
    m_services.editors->DisplayEdit(*this, m_glasses[static_cast<std::size_t>(i)]);
}

void frm2Manage::takeCollection() {
    // Copied into the array the page already has: a collection of thousands
    // of records is not laid out afresh each time the page opens.
    const std::span<const GlassRecord> records = m_services.store->Records();
    m_glasses.assign(records.begin(), records.end());
}

// Taking the store's copy loses nothing, because finish has already handed every change the page
// made to the store.
void frm2Manage::UpdatesGlasssAftEdit() {
    takeCollection();
    FillGrid();
}

void frm2Manage::SetGlasses(const std::vector<GlassRecord>& glasses) { m_glasses = glasses; }

// The grid is refilled from the array before the store takes the array, saves it and shows it in
// the list window.
void frm2Manage::finish() {
    FillGrid();
    GlassesList& store = *m_services.store;
    store.SetGlasses(m_glasses);
    store.SaveUserGlasses();
    store.RefreshListWindow();
}

// The copy goes right after its original and shifts the later records by one; finish rewrites the
// hidden indexes to match.
void frm2Manage::comDuplicate_Click() {
    const int r = singleSelectedRecord();
    if (r < 0) return;
    GlassRecord copy = m_glasses[static_cast<std::size_t>(r)];
    // Cancel, or a name of blanks only, ends it with nothing changed.
    if (!AskDuplicateName(*m_services.boxes, *m_services.store, copy)) return;
    m_glasses.insert(m_glasses.begin() + r + 1, copy);
    finish();
}

// The dialog gets the whole array and the 1-based range from the lowest to the highest selected
// index, whatever the rows' order: indexes {4, 1, 2} give 2 to 5. The selection is cleared either
// way.
void frm2Manage::comDelete_Click() {
    const std::vector<int> selected = GetSelectedRows();
    if (m_glasses.empty() || selected.empty()) return;
    const auto [first, last] = std::minmax_element(selected.begin(), selected.end());
    if (m_deleteDialog.Display(m_glasses, *first + 1, *last + 1)) finish();
    if (m_view) m_view->ssGlassesCurr().clearSelection();
}

// Only the grid is sorted, with both keys ascending, and key2 of 0 adds no second key. The array
// keeps its order until comSort_Click reorders it.
void frm2Manage::SortGrid(int key1, bool ascending, int key2) {
    if (m_initialising || !m_view) return;
    std::vector<SortKey> keys = {{key1, ascending}};
    if (key2 > 0) keys.push_back({key2, ascending});
    m_view->ssGlassesCurr().sort(GridBlock::all(), keys);
}

// order must be a permutation of the array's indexes, or a cycle may never close. With order {2,
// 0, 1}, record 0 is held aside, slot 0 takes record 2, slot 2 takes record 1, and slot 1 takes
// the held record. The result is old 2, old 0, old 1.
void frm2Manage::reorder(const std::vector<std::size_t>& order) {
    // Record by record along each cycle of the permutation, in place: the
    // array is not laid out a second time.
    std::vector<bool> placed(order.size(), false);
    for (std::size_t start = 0; start < order.size(); ++start) {
        if (placed[start] || order[start] == start) continue;
        const GlassRecord first = m_glasses[start];
        std::size_t j = start;
        for (; order[j] != start; j = order[j]) {
            m_glasses[j] = m_glasses[order[j]];
            placed[j] = true;
        }
        m_glasses[j] = first;
        placed[j] = true;
    }
}

// Yes sorts by name alone, No by source and then name, and Cancel changes nothing.
void frm2Manage::comSort_Click() {
    if (m_glasses.empty() || !m_view) return;
    const int answer = m_services.boxes->show(kBoxQuestionYesNoCancel, kSortQuestion);
    if (answer == kAnswerYes) SortGrid(1, true, 0);
    else if (answer == kAnswerNo) SortGrid(2, true, 1);
    else return;
    // The array in the grid's new order; the records the grid does not show
    // follow in their old order, so that none is lost.
    const IGrid& grid = m_view->ssGlassesCurr();
    std::vector<bool> taken(m_glasses.size(), false);
    std::vector<std::size_t> order;  // the new array's record k is the old one's order[k]
    order.reserve(m_glasses.size());
    // taken keeps a record that two rows claim from being placed twice. Suppose the rows stand for
    // records 2 and 0 and record 1 is not shown: order becomes {2, 0, 1}.
    for (int row = 1; row <= grid.maxRows(); ++row) {
        const int i = recordOfRow(row);
        if (i < 0 || taken[static_cast<std::size_t>(i)]) continue;
        taken[static_cast<std::size_t>(i)] = true;
        order.push_back(static_cast<std::size_t>(i));
    }
    for (std::size_t i = 0; i < m_glasses.size(); ++i)
        if (!taken[i]) order.push_back(i);
    reorder(order);
    finish();
}
