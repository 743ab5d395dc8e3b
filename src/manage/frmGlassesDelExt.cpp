/*
 * Runs the remove dialog, whose check list shows either the design file's materials or the
 * catalogue's own rows. Each list position matches one entry of m_records or m_catalogueItems, and
 * the fill methods rebuild the list and both vectors together. Display resets the state and fills
 * the design-file list before the modal window shows. The option buttons refill the list for the
 * chosen target, and Remove dispatches on m_mode: design-file removal rewrites the file from the
 * unchecked entries, while catalogue removal deletes the checked rows inside one transaction that
 * is rolled back on any failure.
 */
#include "manage/frmGlassesDelExt.h"

#include "manage/CatalogueDatabase.h"
#include "manage/CatalogueOutput.h"
#include "manage/DesignFileOutput.h"
#include "model/FileUtil.h"
#include "platform/Boxes.h"
#include "platform/CheckList.h"
#include "shell/Bas1Setup.h"
#include "shell/CSWindow.h"

namespace {

// Gives the number and the description on one line, separated by a tab, for the failure boxes.
std::string errorLines(const DbError& e) { return std::to_string(e.number) + "\t" + e.description; }

// Only a string value yields text; any other value, such as a null column, gives an empty name or
// source.
std::string textOf(const DbValue& v) {
    if (const auto* s = std::get_if<std::string>(&v)) return *s;
    return {};
}

}  // namespace

frmGlassesDelExt::frmGlassesDelExt(IBoxes& boxes) : m_boxes(boxes) {}

void frmGlassesDelExt::Display() {
    m_result = false;
    m_mode = kRemoveFromDesignFiles;
    // Blocks optUpdateProg_Click until formLoad has selected the first option; without a view it
    // stays set.
    m_initialising = true;
    if (!m_view) return;
    formLoad();
    m_view->showModal();
}

void frmGlassesDelExt::formLoad() {
    CSWindow().Center(m_view->placement());
    m_view->setLabel(kRemoveLabelAtOpening);
    fillFileList();
    m_view->selectOption(kRemoveFromDesignFiles);
    m_initialising = false;
}

void frmGlassesDelExt::optUpdateProg_Click(int index) {
    // Ignored while the dialog is opening and for any index other than the two targets, so m_mode
    // only ever holds one of them.
    if (m_initialising || !m_view || (index != kRemoveFromDesignFiles && index != kRemoveFromCatalogue)) return;
    m_mode = index;
    if (index == kRemoveFromCatalogue) fillCatalogueList();
    else fillFileList();
    m_view->setLabel(kRemoveTargetLabels[index]);
}

void frmGlassesDelExt::fillFileList() {
    ICheckList& list = m_view->lstGlasses();
    list.clear();
    // Both backing vectors are cleared with the list, so RemoveChecked never pairs a checked
    // position with an entry left over from the other target.
    m_records.clear();
    m_catalogueItems.clear();
    const std::string folder = GetPathLQP();
    // With no folder the list stays empty, and Remove then writes nothing and returns false.
    if (folder.empty()) return;
    auto entries = ReadDesignFile(folder);
    if (!entries) {
        const auto path = FindFileIgnoreCase(folder, kDesignFileName);
        // The box names the file as FindFileIgnoreCase found it, or else the JoinPath of the
        // folder and kDesignFileName.
        m_boxes.show(kBoxExclamation, "Unable to read file:\r\n" + path.value_or(JoinPath(folder, kDesignFileName)));
        return;
    }
    for (const GlassRecord& g : *entries) {
        m_records.push_back(g);
        list.addItem(GlassItemText(g.definition.name.str(), g.definition.source.str()));
    }
}

void frmGlassesDelExt::fillCatalogueList() {
    ICheckList& list = m_view->lstGlasses();
    list.clear();  // a second choice of the catalogue must not list its rows twice
    m_records.clear();
    m_catalogueItems.clear();
    if (!FoundVQ()) return;
    CatalogueDatabase db;
    if (!OpenCatalogueDatabase(db, GetPathVQ(), m_boxes)) return;
    // GlassData rows are listed first, then Archive rows, and each item records the table it came
    // from.
    for (const bool archived : {false, true}) {
        const char* table = archived ? kArchiveTable : kGlassDataTable;
        DbRowSet rows;
        if (!db.readColumns(table, OwnRowCriteria(), {"GlassID", "GlassName", "Source"}, rows)) {
            m_boxes.show(kBoxExclamation, std::string(kReadCatalogueFailure) + "\r\n" + errorLines(db.lastError()));
            return;
        }
        for (std::size_t r = 0; r < rows.rows.size(); ++r) {
            const auto id = DbNumber(rows.value(r, "GlassID"));
            if (!id) continue;  // a row without an ID cannot be named for removal
            list.addItem(GlassItemText(textOf(rows.value(r, "GlassName")), textOf(rows.value(r, "Source"))));
            m_catalogueItems.push_back({archived, static_cast<std::int64_t>(*id)});
        }
    }
}

void frmGlassesDelExt::comDelSel_Click() {
    if (!m_view) return;
    m_result = RemoveChecked();
    m_view->closeWindow();
}

void frmGlassesDelExt::comCancel_Click() {
    m_result = false;
    if (m_view) m_view->closeWindow();
}

bool frmGlassesDelExt::RemoveChecked() {
    return m_mode == kRemoveFromCatalogue ? RemoveFromCatalogue() : removeFromDesignFiles();
}

bool frmGlassesDelExt::removeFromDesignFiles() {
    const ICheckList& list = m_view->lstGlasses();
    std::vector<GlassRecord> kept;
    for (std::size_t i = 0; i < m_records.size(); ++i)
        if (!list.checked(static_cast<int>(i))) kept.push_back(m_records[i]);
    // When no item is checked, nothing is written and the result is false.
    if (kept.size() == m_records.size()) return false;
    m_records = kept;
    // The tolerancer's file only where its folder is set and exists.
    const std::string tolerancer = FoundLQTol() ? GetPathLQTol() : std::string();
    const bool tolerancerThere = !tolerancer.empty() && FolderExists(tolerancer);
    // With the design program present, both copies go through SynchroniseDesignFiles, which gets
    // the tolerancer's folder only when that folder exists. Otherwise only the tolerancer's file
    // is written. When neither is present the removal still counts as done.
    if (FoundLQP()) return SynchroniseDesignFiles(GetPathLQP(), tolerancerThere ? tolerancer : "", kept, m_boxes);
    if (tolerancerThere) return WriteDesignFile(tolerancer, kept, m_boxes);
    return true;
}

bool frmGlassesDelExt::RemoveFromCatalogue() {
    if (!FoundVQ()) return false;
    const ICheckList& list = m_view->lstGlasses();
    bool any = false;
    for (std::size_t i = 0; i < m_catalogueItems.size(); ++i) any = any || list.checked(static_cast<int>(i));
    if (!any) return false;  // as for the design file: nothing to do, the database is not opened
    CatalogueDatabase db;
    if (!OpenCatalogueDatabase(db, GetPathVQ(), m_boxes)) return false;
    db.clearError();
    // Every deletion below runs in this transaction; a failed begin skips the loop and goes
    // straight to the rollback.
    bool ok = db.beginTrans();
    // Each table's own rows are read once, inside the transaction, when an
    // item of it is first removed.
    RowsByGlassID own[2];
    bool loaded[2] = {false, false};
    for (std::size_t i = 0; ok && i < m_catalogueItems.size(); ++i) {
        if (!list.checked(static_cast<int>(i))) continue;
        const CatalogueItem& item = m_catalogueItems[i];
        const int t = item.archived ? 1 : 0;
        const char* table = item.archived ? kArchiveTable : kGlassDataTable;
        if (!loaded[t]) ok = loaded[t] = ReadRowsByGlassID(db, table, OwnRowCriteria(), own[t]);
        if (ok) ok = DeleteOwnRowByID(db, item, own[t]);
    }
    // A commit is tried only when every checked row was deleted.
    if (ok && db.commitTrans()) return true;
    // The error is taken before the rollback, so the box reports what stopped the removal.
    const DbError e = db.lastError();
    db.rollback();
    m_boxes.show(kBoxExclamation, std::string(kRemoveCatalogueFailure) + "\r\n" + errorLines(e) + "\r\n\r\n" +
                                      kRolledBackText);
    return false;
}

bool frmGlassesDelExt::DeleteOwnRowByID(CatalogueDatabase& db, const CatalogueItem& item, RowsByGlassID& rows) {
    // Only from the table the item was listed from: the other table may hold
    // a row with the same ID. Every own row with the ID goes.
    const auto it = rows.find(static_cast<double>(item.id));
    // An ID missing from the table's own rows fails this item, and with it the whole transaction.
    if (it == rows.end()) return false;
    std::vector<std::int64_t> kept;
    bool any = false;
    for (const std::int64_t rowId : it->second) {
        bool deleted = false;
        if (!db.deleteRow(item.archived ? kArchiveTable : kGlassDataTable, rowId, deleted)) return false;
        if (deleted) any = true;
        else kept.push_back(rowId);
    }
    // The entry keeps only the rows that deleteRow reported as not deleted; the result is true
    // only when at least one row went.
    it->second = std::move(kept);
    return any;
}
