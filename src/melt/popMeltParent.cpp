/*
 * Runs the modal parent-glass picker: it opens the catalogue database, lists the makers, fills a
 * grid with one maker's glasses and reads the clicked glass into a record that Display returns
 * when the user confirms. Display drives the sequence: formLoad sets up the window and may
 * preselect the maker remembered in settings, then showModal runs until OK or Cancel.
 * m_initialising keeps the list, sort and grid handlers quiet while the window is being set up.
 * m_rows holds the current maker's query results, which both the grid text and the record loading
 * read. Form_Unload closes the database and remembers the maker only on OK.
 */
#include "melt/popMeltParent.h"

#include "melt/GlassMelt.h"
#include "model/GlassData.h"
#include "platform/Boxes.h"
#include "platform/BusyCursor.h"
#include "platform/Grid.h"
#include "platform/ListControl.h"
#include "platform/NumberText.h"
#include "platform/Settings.h"
#include "shell/Bas1Setup.h"
#include "shell/CSWindow.h"

namespace {

// Column numbers are 1-based grid columns; status sorts fall back to the material name column.
constexpr int kGlassGridCols = 6;
constexpr int kStatusColumn = 6;
constexpr int kMaterialColumn = 2;
// Characters; the ID column is 4 wide, the others fit their usual contents.
constexpr double kColumnWidths[kGlassGridCols] = {4, 16, 8, 9, 8, 14};

}  // namespace

// The record starts empty; Display clears it again at each opening.
popMeltParent::popMeltParent(MeltParentServices services) : m_services(std::move(services)) {
    InitGlassRecord(m_record);
}

void popMeltParent::setView(IMeltParentView* view) {
    if (m_view) m_view->glassGrid().events().clicked = nullptr;
    m_view = view;
    // The click handler captures this, so the view must be reset through setView before the picker
    // goes away.
    if (m_view) m_view->glassGrid().events().clicked = [this](int col, int row) { ssGlasses_Click(col, row); };
}

std::string popMeltParent::catalogueFolder() const {
    return m_services.catalogueFolder ? m_services.catalogueFolder() : GetPathVQ();
}

// Returns true and overwrites glass only when the user confirmed a choice; otherwise glass is
// untouched. A second call while open, or with no view, returns false at once.
bool popMeltParent::Display(GlassRecord& glass) {
    if (!m_view || m_open) return false;
    InitGlassRecord(m_record);
    m_rows = {};
    m_initialising = true;
    m_accepted = false;
    m_open = true;
    // A database that cannot be opened ends the session before the window is shown.
    if (!formLoad()) {
        Form_Unload();
        return false;
    }
    m_view->showModal();
    // Form_Unload is guarded by m_open, so this call is harmless when OK or Cancel already
    // unloaded.
    Form_Unload();  // in case the window closed without telling
    if (!m_accepted) return false;
    glass = m_record;
    return true;
}

bool popMeltParent::formLoad() {
    CSWindow().Center(m_view->placement());
    if (!OpenCatalogDatabase(m_db, catalogueFolder(), *m_services.boxes)) return false;

    m_sortColumn = 1;
    m_view->selectSortOrder(0);
    MemoryListControl list;
    FillMakerList(list);
    m_makers.clear();
    for (int i = 0; i < list.count(); ++i) m_makers.push_back(list.text(i));
    m_view->setMakers(m_makers);
    setupGlassGrid();
    m_view->setGridVisible(false);
    m_view->setSelectedGlass(kSelGlassDesignText, false);
    m_view->setOkEnabled(false);

    // The maker from the last accepted choice is preselected; an unknown or blank one selects
    // nothing and leaves the grid hidden.
    selectMaker(m_services.settings->getOr(kMeltParentSection, kMeltParentMakerKey, ""));
    m_initialising = false;
    if (m_services.cursor) m_services.cursor->showDefault();
    return true;
}

void popMeltParent::selectMaker(const std::string& maker) {
    for (std::size_t i = 0; i < m_makers.size(); ++i) {
        if (m_makers[i] != maker) continue;
        // Cleared before the simulated click, since lstMakers_Click ignores calls while
        // initialising.
        m_initialising = false;
        m_view->selectMaker(static_cast<int>(i));
        lstMakers_Click(static_cast<int>(i));
        return;
    }
}

void popMeltParent::setupGlassGrid() {
    IGrid& grid = m_view->glassGrid();
    grid.setMaxRows(0);
    grid.setMaxCols(kGlassGridCols);
    for (int c = 1; c <= kGlassGridCols; ++c) grid.setColWidth(c, kColumnWidths[c - 1]);
    // Row 0 carries the headings; column 0 is hidden.
    grid.setColHidden(0, true);
    grid.setBlockText(GridBlock::range(1, 0, kGlassGridCols, 0), kGlassGridHeadings);
    grid.setCellType(GridBlock::all(), CellType::staticText());
}

void popMeltParent::lstMakers_Click(int index) {
    if (m_initialising || !m_view || index < 0 || index >= static_cast<int>(m_makers.size())) return;
    const std::string maker = m_makers[static_cast<std::size_t>(index)];
    // Taken only with the maker's rows: after a failed query the glass chosen
    // before (still in the grid, OK still enabled) keeps its own maker.
    if (!queryMaker(maker)) return;
    m_record.melt.parentSource.set(maker);
    if (m_services.cursor) m_services.cursor->showHourglass();
    fillGlassGrid();
    m_view->setGridVisible(true);
    m_view->setSelectedGlass(kSelGlassDesignText, false);
    // OK waits for a glass of the new maker to be clicked.
    m_view->setOkEnabled(false);
    if (m_services.cursor) m_services.cursor->showDefault();
}

bool popMeltParent::queryMaker(const std::string& maker) {
    if (m_services.cursor) m_services.cursor->showDefault();
    DbRowSet rows;
    // A failed query leaves m_rows untouched.
    if (!OpenRecordSet(m_db, GlassQuery(maker), rows)) {
        m_services.boxes->show(kBoxInformation, kQueryErrorText);
        return false;
    }
    m_rows = std::move(rows);
    return true;
}

void popMeltParent::fillGlassGrid() {
    // Each column found once for all the maker's rows.
    static constexpr const char* kShown[kGlassGridCols] = {"GlassID", "GlassName", "GlassCode", "nd", "vd", "Status"};
    int at[kGlassGridCols];
    // A column missing from the query gives ordinal -1, and its cells are then blank.
    for (int c = 0; c < kGlassGridCols; ++c) at[c] = m_rows.ordinal(kShown[c]);
    std::string text;
    int count = 0;
    for (const DbRow& row : m_rows.rows) {
        auto cell = [&](int c) {
            const auto i = static_cast<std::size_t>(at[c]);
            return at[c] >= 0 && i < row.values.size() ? NullToText(row.values[i]) : std::string();
        };
        text += cell(0) + "\t  " + cell(1) + "\t" + cell(2) + "\t" + cell(3) + "\t" + cell(4) + "\t" +
                StatusText(cell(5)) + "\r\n";
        ++count;
    }
    IGrid& grid = m_view->glassGrid();
    grid.setRedraw(false);
    // Dropping to zero rows removes the earlier maker's rows before sizing for the new count.
    grid.setMaxRows(0);  // the rows of the maker before go, the headings stay
    grid.setMaxRows(count);
    if (count > 0) grid.setBlockText(GridBlock::range(1, 1, kGlassGridCols, count), text);
    grid.setLock(GridBlock::all(), true);
    grid.setRedraw(true);
    // The new rows are put in the order currently selected.
    sortGlassGrid(m_sortColumn);
}

void popMeltParent::sortGlassGrid(int key) {
    if (m_initialising) return;
    std::vector<SortKey> keys{{key, true}};
    // Sorting by status uses the material name as the second key, so glasses of one status appear
    // in name order.
    if (key == kStatusColumn) keys.push_back({kMaterialColumn, true});
    m_view->glassGrid().sort(GridBlock::all(), keys);
}

void popMeltParent::cmbSortOrder_Click(int index) {
    if (m_initialising || !m_view || index < 0 || index >= kSortOrderCount) return;
    // The sort list is 0-based; grid columns start at 1.
    m_sortColumn = index + 1;
    sortGlassGrid(m_sortColumn);
}

void popMeltParent::ssGlasses_Click(int col, int row) {
    if (m_initialising || !m_view || col < 1 || row < 1) return;
    IGrid& grid = m_view->glassGrid();
    if (row > grid.maxRows()) return;
    // Column 1 holds the glass ID, which loadGlassByID matches against the query rows.
    const std::string id = grid.text(1, row);
    const std::string maker = m_record.melt.parentSource.str();
    const std::string name = TrimBlanks(grid.text(kMaterialColumn, row));
    // Each glass is read into a blank record, so nothing of a glass clicked
    // before stays in the fields this one does not fill.
    GlassRecord glass;
    InitGlassRecord(glass);
    glass.melt.parentSource.set(maker);
    glass.melt.parentName.set(name);
    // A glass that cannot be found leaves the previous choice and OK state as they were.
    if (!loadGlassByID(id, glass)) return;
    m_record = glass;
    m_view->setSelectedGlass("Select glass: " + maker + "  " + name, true);
    m_view->setOkEnabled(true);
}

// The ID is compared as a number, so a cell of "0012" matches a stored 12; the first matching row
// is read. Text that is not a number, or a query without the ID column, gives the no-match message
// and false.
bool popMeltParent::loadGlassByID(const std::string& id, GlassRecord& glass) {
    double wanted = 0;
    const int at = m_rows.ordinal("GlassID");
    if (ParseNumber(id, wanted) && at >= 0) {
        for (std::size_t r = 0; r < m_rows.rows.size(); ++r) {
            const auto& values = m_rows.rows[r].values;
            if (static_cast<std::size_t>(at) >= values.size()) continue;
            const auto n = DbNumber(values[static_cast<std::size_t>(at)]);
            if (!n || *n != wanted) continue;
            ReadGlassRow(m_rows, r, glass);
            return true;
        }
    }
    m_services.boxes->show(kBoxPlain, kNoMatchText);
    return false;
}

void popMeltParent::comOK_Click() {
    // The flag is set before closing so Form_Unload stores the maker.
    m_accepted = true;
    if (m_view) m_view->closeWindow();
    Form_Unload();
}

void popMeltParent::comCancel_Click() {
    m_accepted = false;
    if (m_view) m_view->closeWindow();
    Form_Unload();
}

void popMeltParent::Form_Unload() {
    if (!m_open) return;
    m_open = false;
    // Only an accepted choice updates the remembered maker.
    if (m_accepted)
        m_services.settings->set(kMeltParentSection, kMeltParentMakerKey, m_record.melt.parentSource.str());
    m_db.close();
    m_rows = {};
}

// Maps a status by its first non-blank letter: "  R " gives "  Recommended". A blank status or an
// unlisted letter returns the text unchanged, untrimmed.
std::string popMeltParent::StatusText(const std::string& status) {
    const std::string trimmed = TrimBlanks(status);
    if (!trimmed.empty()) {
        switch (trimmed[0]) {
            case 'A': return "  Available?";
            case 'E': return "  Eco";
            case 'O': return "  Obsolete";
            case 'R': return "  Recommended";
            default: break;
        }
    }
    return status;
}
