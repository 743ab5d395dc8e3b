// The deliveries at the sizes a designer meets, each beside its floor measured
// in the same run, iteration by iteration: the operation's time is the
// benchmark's time, floor_ms the floor's, ratio the one over the other.
//
// Catalogue database: 10,000 catalogue rows of full width plus the user's 500
// own rows, with and without the GlassID indexes (index:1, index:0; a user's
// file may lack them).
//   deliver  ExportToCatalogue of the 500, Overwrite: floor, a bare SQLite
//            transaction inserting 500 rows of the same width, every value bound;
//   sync     SynchroniseCatalogue of the 500: the same floor;
//   remove   the remove dialog over the catalogue with the 500 checked: floor, a
//            bare transaction deleting the 500 rows by their position;
//   archive  the Archive page archiving the 500 (its grids refilled after),
//   restore  and restoring them: floor, a bare transaction copying the 500 rows
//            column by column into the other table and deleting them, followed
//            by filling both in-memory grids with the texts the page shows.
// Design programs' file: 5,000 materials merged over the same 5,000 in the
//   file (UpdateDesignFiles) against writing them without a merge
//   (SynchroniseDesignFiles), both folders.
// Collection: adding 5,000 materials over themselves (AddGlass with replace)
//   against adding them anew to an empty store.
// Pages over the in-memory grid: the Manage page opened over a collection of
//   10,000 (fill) and sorted (sort, alternately by Glass and by Source: the
//   grid sorted, the array rebuilt, the grid refilled and the collection
//   saved), and the Archive page opened over 10,000 rows (fill) and sorted
//   (sort): floors, filling a fresh in-memory grid with the same texts, and
//   sorting those texts in it by the same keys (plus, for the Manage page,
//   saving the collection).
//
// Wall-clock times, warm page cache; the files are copied back before each
// iteration, outside the time.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "BenchFolder.h"
#include "BenchGlasses.h"
#include "manage/CatalogueDatabase.h"
#include "manage/CatalogueOutput.h"
#include "manage/DesignFileOutput.h"
#include "manage/frm2Manage.h"
#include "manage/frm6Archive.h"
#include "manage/frmGlassesDelExt.h"
#include "model/GlassesList.h"
#include "platform/BusyCursor.h"
#include "platform/CheckList.h"
#include "platform/Clock.h"
#include "platform/MemoryGrid.h"
#include "platform/Text1252.h"
#include "shell/Bas1Setup.h"
#include "shell/GlassEditors.h"
#include "support/FakePlacedWindow.h"

namespace fs = std::filesystem;

namespace {

constexpr int kCatalogueRows = 10000;
constexpr int kOwnRows = 500;
constexpr int kDesignMaterials = 5000;
constexpr int kCollection = 10000;

template <class F>
double seconds(F f) {
    const auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// One iteration: setup (untimed), the operation (the benchmark's time), the
// floor's setup and the floor.
void run(benchmark::State& state, const std::function<void()>& setUp, const std::function<void()>& operation,
         const std::function<void()>& floorSetUp, const std::function<void()>& floor) {
    double opTotal = 0, floorTotal = 0;
    for (auto _ : state) {
        setUp();
        const double op = seconds(operation);
        floorSetUp();
        floorTotal += seconds(floor);
        opTotal += op;
        state.SetIterationTime(op);
    }
    state.counters["floor_ms"] = floorTotal / static_cast<double>(state.iterations()) * 1e3;
    state.counters["ratio"] = opTotal / floorTotal;
}

// A material whose row fills every column: properties, transmission, dn/dt.
GlassRecord fullGlass(int i, const std::string& name, const std::string& source) {
    GlassRecord g = benchGlass(i, name);
    g.definition.source.set(source);
    g.definition.catalogNumber = kOwnCatalogNumber;
    g.definition.lowerWavelength = 365;
    g.definition.upperWavelength = 2325;
    g.definition.glassCode = 517642 + i;
    g.definition.density = 2.51f;
    for (auto* t : {&g.properties.a3070, &g.properties.a20300, &g.properties.tg, &g.properties.t1013,
                    &g.properties.t1076, &g.properties.cp, &g.properties.lambda, &g.properties.eMod,
                    &g.properties.poisson, &g.properties.torsion, &g.properties.knoop, &g.properties.pr})
        t->set("7.1");
    for (auto* t : {&g.properties.cr, &g.properties.fr}) t->set("1");
    g.properties.sr.set("51.3");
    g.properties.ar.set("1.2");
    g.properties.cc.set("33/29");
    g.properties.bubble.set("0");
    g.properties.status.set("R");
    g.properties.price.set("1.0");
    g.properties.remark.set("A remark as long as the catalogue's remarks tend to be, for a row of full width");
    for (std::size_t k = 0; k < g.standardAbsorption.size(); ++k)
        g.standardAbsorption[k] = 0.001f * static_cast<float>(k);
    for (auto& note : g.notes.notes) note.set("A note line of the material, as the catalogue's notes are written");
    g.notes.dnDtType = kSchottDnDt;
    g.notes.d0 = 1.86e-6f;
    g.catalogFlags.dataDate = 45000;
    for (auto& s : g.sections) s.ready = kTrue;
    return g;
}

std::vector<GlassRecord> ownGlasses() {
    std::vector<GlassRecord> out;
    for (int i = 1; i <= kOwnRows; ++i) out.push_back(fullGlass(i, "OWN-" + std::to_string(i), "Mine"));
    return out;
}

void check(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "bench setup failed: %s\n", what);
    std::abort();
}

// A plain connection, for the floors and the setup.
class Raw {
public:
    explicit Raw(const std::string& path) {
        check(sqlite3_open_v2(path.c_str(), &m_db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK, "open");
    }
    ~Raw() { sqlite3_close_v2(m_db); }
    Raw(const Raw&) = delete;
    Raw& operator=(const Raw&) = delete;
    void exec(const char* sql) { check(sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) == SQLITE_OK, sql); }
    sqlite3_stmt* prepare(const std::string& sql) {
        sqlite3_stmt* st = nullptr;
        check(sqlite3_prepare_v2(m_db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK, sql.c_str());
        return st;
    }
    std::vector<std::int64_t> integers(const std::string& sql) {
        std::vector<std::int64_t> out;
        sqlite3_stmt* st = prepare(sql);
        while (sqlite3_step(st) == SQLITE_ROW) out.push_back(sqlite3_column_int64(st, 0));
        sqlite3_finalize(st);
        return out;
    }

private:
    sqlite3* m_db = nullptr;
};

std::string quotedList(const std::vector<std::string>& names) {
    std::string out;
    for (const auto& n : names) out += (out.empty() ? "\"" : ", \"") + n + "\"";
    return out;
}

std::string marks(std::size_t n) {
    std::string out;
    for (std::size_t i = 0; i < n; ++i) out += i ? ", ?" : "?";
    return out;
}

// The catalogue program's folder with its database, made once from a
// template and copied back before each iteration.
class Catalogue {
public:
    explicit Catalogue(bool indexed) {
        std::ofstream(m_made.path() + "VitrarchQX.EXE") << "MZ";
        m_template = m_made.path() + "template.mdb";
        m_file = m_made.path() + kCatalogueFileName;
        check(CreateCatalogueDatabase(m_file), "create");
        if (!indexed) {
            Raw raw(m_file);
            raw.exec("DROP INDEX \"GlassDataIDIndex\"; DROP INDEX \"ArchiveIDIndex\";");
        }
        CatalogueDatabase db;
        check(db.openFile(m_file) && db.beginTrans(), "begin");
        for (int i = 1; i <= kCatalogueRows; ++i) {
            std::vector<DbField> row;
            DbError error;
            check(WriteGlassRow(row, i, fullGlass(i, "CAT-" + std::to_string(i), "Maker" + std::to_string(i % 8)), error),
                  "row");
            for (DbField& f : row)
                if (EqualsIgnoreCase(f.column, "s1")) f.value = std::int64_t{1};
            check(db.addRow(kGlassDataTable, row), "add");
        }
        check(db.commitTrans(), "commit");
        db.close();
        SilentBoxes boxes;
        own = ownGlasses();
        check(ExportToCatalogue(m_made.path(), own, kOverwriteExisting, boxes), "own rows");
        fs::copy_file(m_file, m_template, fs::copy_options::overwrite_existing);

        Raw raw(m_file);
        ownRowIds = raw.integers("SELECT rowid FROM GlassData WHERE s1 = 8 ORDER BY rowid");
        // The floor's rows: the own rows' values by position, every column bound,
        // under IDs no row holds.
        columns = CatalogueColumns().size();
        for (int i = 0; i < kOwnRows; ++i) {
            std::vector<DbField> fields;
            DbError error;
            check(WriteGlassRow(fields, 20001 + i, own[static_cast<std::size_t>(i)], error), "floor row");
            std::vector<DbValue> row(columns);
            for (const DbField& f : fields)
                for (std::size_t c = 0; c < columns; ++c)
                    if (EqualsIgnoreCase(CatalogueColumns()[c].name, f.column)) row[c] = f.value;
            floorRows.push_back(std::move(row));
        }
    }

    const std::string& folder() const { return m_made.path(); }
    const std::string& file() const { return m_file; }
    void reset() const { fs::copy_file(m_template, m_file, fs::copy_options::overwrite_existing); }

    // A bare transaction inserting the floor's rows.
    void insertFloor() const {
        std::vector<std::string> names;
        for (const auto& c : CatalogueColumns()) names.push_back(c.name);
        Raw raw(m_file);
        raw.exec("BEGIN IMMEDIATE");
        sqlite3_stmt* st =
            raw.prepare("INSERT INTO GlassData (" + quotedList(names) + ") VALUES (" + marks(columns) + ")");
        for (const auto& row : floorRows) {
            for (std::size_t c = 0; c < row.size(); ++c) bindValue(st, static_cast<int>(c + 1), row[c]);
            sqlite3_step(st);
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
        raw.exec("COMMIT");
    }

    // A bare transaction deleting the rows at these positions.
    void deleteFloor(const char* table, const std::vector<std::int64_t>& rowIds) const {
        Raw raw(m_file);
        raw.exec("BEGIN IMMEDIATE");
        sqlite3_stmt* st = raw.prepare(std::string("DELETE FROM \"") + table + "\" WHERE rowid = ?");
        for (std::int64_t id : rowIds) {
            sqlite3_bind_int64(st, 1, id);
            sqlite3_step(st);
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
        raw.exec("COMMIT");
    }

    // A bare transaction copying the rows at these positions into the other
    // table, column by column, and deleting them.
    void moveFloor(const char* from, const char* to, const std::vector<std::int64_t>& rowIds) const {
        Raw raw(m_file);
        raw.exec("BEGIN IMMEDIATE");
        sqlite3_stmt* read = raw.prepare(std::string("SELECT * FROM \"") + from + "\" WHERE rowid = ?");
        sqlite3_stmt* add = raw.prepare(std::string("INSERT INTO \"") + to + "\" VALUES (" + marks(columns) + ")");
        sqlite3_stmt* drop = raw.prepare(std::string("DELETE FROM \"") + from + "\" WHERE rowid = ?");
        for (std::int64_t id : rowIds) {
            sqlite3_bind_int64(read, 1, id);
            sqlite3_step(read);
            for (int c = 0; c < static_cast<int>(columns); ++c)
                sqlite3_bind_value(add, c + 1, sqlite3_column_value(read, c));
            sqlite3_step(add);
            sqlite3_reset(add);
            sqlite3_reset(read);
            sqlite3_bind_int64(drop, 1, id);
            sqlite3_step(drop);
            sqlite3_reset(drop);
        }
        for (sqlite3_stmt* st : {read, add, drop}) sqlite3_finalize(st);
        raw.exec("COMMIT");
    }

    // A bare statement reading the five columns the Archive page shows, of
    // every row of both tables, each value taken as text.
    void readFloor() const {
        Raw raw(m_file);
        for (const char* table : {"GlassData", "Archive"}) {
            sqlite3_stmt* st =
                raw.prepare(std::string("SELECT GlassID, GlassName, Source, GlassCode, Status FROM \"") + table + "\"");
            std::size_t bytes = 0;
            while (sqlite3_step(st) == SQLITE_ROW)
                for (int c = 0; c < 5; ++c) {
                    sqlite3_column_text(st, c);
                    bytes += static_cast<std::size_t>(sqlite3_column_bytes(st, c));
                }
            benchmark::DoNotOptimize(bytes);
            sqlite3_finalize(st);
        }
    }

    std::vector<GlassRecord> own;
    std::vector<std::int64_t> ownRowIds;

private:
    static void bindValue(sqlite3_stmt* st, int i, const DbValue& v) {
        if (const auto* n = std::get_if<std::int64_t>(&v)) sqlite3_bind_int64(st, i, *n);
        else if (const auto* d = std::get_if<double>(&v)) sqlite3_bind_double(st, i, *d);
        else if (const auto* s = std::get_if<std::string>(&v))
            sqlite3_bind_text(st, i, s->data(), static_cast<int>(s->size()), SQLITE_STATIC);
        else sqlite3_bind_null(st, i);
    }

    BenchFolder m_made;
    std::string m_template, m_file;
    std::size_t columns = 0;
    std::vector<std::vector<DbValue>> floorRows;
};

Catalogue& catalogue(bool indexed) {
    static Catalogue withIndex(true);
    static Catalogue without(false);
    return indexed ? withIndex : without;
}

void BM_DeliverToCatalogue(benchmark::State& state) {
    const Catalogue& c = catalogue(state.range(0) != 0);
    SilentBoxes boxes;
    run(
        state, [&] { c.reset(); },
        [&] {
            if (!ExportToCatalogue(c.folder(), c.own, kOverwriteExisting, boxes)) state.SkipWithError("export failed");
        },
        [&] { c.reset(); }, [&] { c.insertFloor(); });
}

void BM_SynchroniseCatalogue(benchmark::State& state) {
    const Catalogue& c = catalogue(state.range(0) != 0);
    SilentBoxes boxes;
    run(
        state, [&] { c.reset(); },
        [&] {
            if (!SynchroniseCatalogue(c.folder(), c.own, kOverwriteExisting, boxes)) state.SkipWithError("sync failed");
        },
        [&] { c.reset(); }, [&] { c.insertFloor(); });
}

// The remove dialog's window: the catalogue chosen, every row checked, Remove.
class RemoveUser : public IGlassesDelExtView {
public:
    explicit RemoveUser(frmGlassesDelExt& dialog) : m_dialog(dialog) { dialog.setView(this); }
    ICheckList& lstGlasses() override { return list; }
    IPlacedWindow& placement() override { return placed; }
    void setLabel(const std::string&) override {}
    void selectOption(int) override {}
    void showModal() override {
        m_dialog.optUpdateProg_Click(kRemoveFromCatalogue);
        for (int i = 0; i < list.count(); ++i) list.setChecked(i, true);
        m_dialog.comDelSel_Click();
    }
    void closeWindow() override {}

    MemoryCheckList list;
    FakePlacedWindow placed;

private:
    frmGlassesDelExt& m_dialog;
};

void BM_RemoveFromCatalogue(benchmark::State& state) {
    const Catalogue& c = catalogue(state.range(0) != 0);
    ResetSetupPaths();
    check(SetPathVQ(c.folder()), "catalogue folder");
    SilentBoxes boxes;
    frmGlassesDelExt dialog(boxes);
    RemoveUser user(dialog);
    run(
        state, [&] { c.reset(); },
        [&] {
            dialog.Display();
            if (!dialog.result() || user.list.count() != kOwnRows) state.SkipWithError("remove failed");
        },
        [&] { c.reset(); }, [&] { c.deleteFloor(kGlassDataTable, c.ownRowIds); });
    ResetSetupPaths();
}

class ArchiveView : public IArchiveView {
public:
    explicit ArchiveView(frm6Archive& page) : m_page(page) { page.setView(this); }
    IGrid& ssGlassCurr() override { return current; }
    IGrid& ssGlassArchive() override { return archive; }
    void setArchiveEnabled(bool) override {}
    void setRestoreEnabled(bool) override {}
    void setSortOrder(int) override {}
    IPlacedWindow& placement() override { return placed; }
    void showWindow(bool) override {}
    void closeWindow() override { m_page.Form_Unload(); }

    MemoryGrid current, archive;
    FakePlacedWindow placed;

private:
    frm6Archive& m_page;
};

constexpr int kArchiveCols = 5;

// A fresh grid filled with the block text of another, as the pages fill theirs.
void fillLike(MemoryGrid& grid, int cols, int rows, const std::string& block) {
    grid.setMaxCols(cols);
    grid.setMaxRows(rows);
    if (rows > 0) grid.setBlockText(GridBlock::range(1, 1, cols, rows), block);
}

std::string blockOf(const MemoryGrid& g, int cols) { return g.blockText(GridBlock::range(1, 1, cols, g.maxRows())); }

// Archive (archive = true) or restore the own rows through the page.
void archivePageMove(benchmark::State& state, bool archive) {
    const Catalogue& c = catalogue(state.range(0) != 0);
    SilentBoxes boxes;
    frm6Archive page(ArchivePageServices{&boxes, nullptr, nullptr, [&] { return c.folder(); }});
    ArchiveView view(page);
    // The grids as the page leaves them after the move, for the floor.
    std::string currentAfter, archiveAfter;
    int currentRows = 0, archiveRows = 0;
    std::vector<std::int64_t> movedRowIds;
    auto open = [&] {
        c.reset();
        if (!archive) {
            // The own rows archived first, outside the time.
            Raw raw(c.file());
            raw.exec("BEGIN; INSERT INTO Archive SELECT * FROM GlassData WHERE s1 = 8; "
                     "DELETE FROM GlassData WHERE s1 = 8; COMMIT;");
        }
        page.Display(false);
        MemoryGrid& grid = archive ? view.current : view.archive;
        const int first = archive ? kCatalogueRows + 1 : 1;
        grid.userSelect({{first, first + kOwnRows - 1}});
    };
    run(
        state, open,
        [&] {
            archive ? page.comArchive_Click() : page.comDeArchive_Click();
            if (view.archive.maxRows() != (archive ? kOwnRows : 0)) state.SkipWithError("move failed");
            currentAfter = blockOf(view.current, kArchiveCols);
            archiveAfter = blockOf(view.archive, kArchiveCols);
            currentRows = view.current.maxRows();
            archiveRows = view.archive.maxRows();
            page.ForceUnload();
        },
        [&] {
            c.reset();
            Raw raw(c.file());
            if (!archive)
                raw.exec("BEGIN; INSERT INTO Archive SELECT * FROM GlassData WHERE s1 = 8; "
                         "DELETE FROM GlassData WHERE s1 = 8; COMMIT;");
            movedRowIds = raw.integers(std::string("SELECT rowid FROM ") + (archive ? "GlassData" : "Archive") +
                                       " WHERE s1 = 8 ORDER BY rowid");
        },
        [&] {
            archive ? c.moveFloor(kGlassDataTable, kArchiveTable, movedRowIds)
                    : c.moveFloor(kArchiveTable, kGlassDataTable, movedRowIds);
            c.readFloor();
            MemoryGrid current, archived;
            fillLike(current, kArchiveCols, currentRows, currentAfter);
            fillLike(archived, kArchiveCols, archiveRows, archiveAfter);
            benchmark::DoNotOptimize(current.text(1, 1).data());
        });
}

void BM_ArchivePageArchive(benchmark::State& state) { archivePageMove(state, true); }
void BM_ArchivePageRestore(benchmark::State& state) { archivePageMove(state, false); }

void BM_ArchivePageFill(benchmark::State& state) {
    const Catalogue& c = catalogue(true);
    c.reset();
    SilentBoxes boxes;
    frm6Archive page(ArchivePageServices{&boxes, nullptr, nullptr, [&] { return c.folder(); }});
    ArchiveView view(page);
    std::string block;
    run(
        state, [] {},
        [&] {
            page.Display(false);
            if (view.current.maxRows() != kCatalogueRows + kOwnRows) state.SkipWithError("fill failed");
            block = blockOf(view.current, kArchiveCols);
            page.ForceUnload();
        },
        [] {},
        [&] {
            c.readFloor();
            MemoryGrid grid;
            fillLike(grid, kArchiveCols, kCatalogueRows + kOwnRows, block);
            benchmark::DoNotOptimize(grid.text(1, 1).data());
        });
}

void BM_ArchivePageSort(benchmark::State& state) {
    const Catalogue& c = catalogue(true);
    c.reset();
    SilentBoxes boxes;
    frm6Archive page(ArchivePageServices{&boxes, nullptr, nullptr, [&] { return c.folder(); }});
    ArchiveView view(page);
    page.Display(false);
    const std::string block = blockOf(view.current, kArchiveCols);
    const int rows = view.current.maxRows();
    // By material, then by status (with source and material after it).
    int turn = 0;
    MemoryGrid grid;
    run(
        state, [&] { ++turn; },
        [&] { page.cmbSortOrder_Click(turn % 2 ? 1 : 4); },
        [&] { fillLike(grid, kArchiveCols, rows, block); },
        [&] {
            grid.sort(GridBlock::all(), turn % 2 ? std::vector<SortKey>{{2, true}}
                                                 : std::vector<SortKey>{{5, true}, {3, true}, {2, true}});
        });
    page.ForceUnload();
}

// The Manage page over a collection of 10,000, with the sibling programs absent.
class ManageView : public IManageView {
public:
    explicit ManageView(frm2Manage& page) : m_page(page) { page.setView(this); }
    ~ManageView() override { m_page.setView(nullptr); }
    IGrid& ssGlassesCurr() override { return grid; }
    void setUpdateProg(int) override {}
    void setDataOverWrite(int) override {}
    IPlacedWindow& placement() override { return placed; }
    void setEnabled(bool) override {}
    void bringToFront() override {}
    void showWindow(bool) override {}
    void closeWindow() override { m_page.Form_Unload(); }

    MemoryGrid grid;
    FakePlacedWindow placed;

private:
    frm2Manage& m_page;
};

// Answers the sort question in turn: Yes (by Glass), No (by Source).
class SortAnswers : public SilentBoxes {
public:
    int show(int, const std::string&, const std::string&) override { return ++m_turn % 2 ? kAnswerYes : kAnswerNo; }

private:
    int m_turn = 0;
};

struct ManageSetUp {
    BenchFolder program;
    SortAnswers boxes;
    SystemClock clock;
    GlassesList store{boxes, clock, program.path()};
    GlassEditors editors;
    frm2Manage page{ManagePageServices{&boxes, nullptr, &store, &editors, nullptr, nullptr}};
    ManageView view{page};

    ManageSetUp() {
        ResetSetupPaths();
        std::vector<GlassRecord> all;
        all.reserve(kCollection);
        // Sources in turn, so that by Glass and by Source differ.
        for (int i = 1; i <= kCollection; ++i)
            all.push_back(
                fullGlass(i, "G-" + std::to_string((i * 7919) % kCollection), "Maker" + std::to_string(i % 13)));
        store.SetGlasses(all);
        check(store.SaveUserGlasses(), "save");
    }
};

constexpr int kManageCols = 7;

void BM_ManagePageFill(benchmark::State& state) {
    ManageSetUp s;
    std::string block;
    std::vector<GlassRecord> copy;
    run(
        state, [] {},
        [&] {
            s.page.Display(false);
            block = blockOf(s.view.grid, kManageCols);
            s.page.ForceUnload();
        },
        [] {},
        [&] {
            const auto records = s.store.Records();
            copy.assign(records.begin(), records.end());
            MemoryGrid grid;
            fillLike(grid, kManageCols, kCollection, block);
            benchmark::DoNotOptimize(grid.text(1, 1).data());
        });
}

void BM_ManagePageSort(benchmark::State& state) {
    ManageSetUp s;
    s.page.Display(false);
    const std::string block = blockOf(s.view.grid, kManageCols);
    int turn = 0;
    MemoryGrid grid;
    run(
        state, [&] { ++turn; }, [&] { s.page.comSort_Click(); },
        [&] { fillLike(grid, kManageCols, kCollection, block); },
        [&] {
            grid.sort(GridBlock::all(), turn % 2 ? std::vector<SortKey>{{1, true}}
                                                 : std::vector<SortKey>{{2, true}, {1, true}});
            check(s.store.SaveUserGlasses(), "save");
        });
    s.page.ForceUnload();
}

// The design programs' folders with a file of 5,000 materials.
struct DesignFolders {
    BenchFolder design, tolerancer;
    std::vector<GlassRecord> glasses;
    std::string templateFile;

    DesignFolders() {
        for (int i = 1; i <= kDesignMaterials; ++i)
            glasses.push_back(fullGlass(i, "D-" + std::to_string(i), "Maker" + std::to_string(i % 13)));
        SilentBoxes boxes;
        check(SynchroniseDesignFiles(design.path(), tolerancer.path(), glasses, boxes), "design file");
        templateFile = design.path() + "template.dat";
        fs::copy_file(design.path() + kDesignFileName, templateFile);
    }
    void reset() const {
        fs::copy_file(templateFile, design.path() + kDesignFileName, fs::copy_options::overwrite_existing);
    }
};

void BM_DesignFileUpdate(benchmark::State& state) {
    DesignFolders d;
    SilentBoxes boxes;
    std::size_t told = 0;
    const OutputProgress progress = [&](std::size_t done, std::size_t) { told = done; };
    run(
        state, [&] { d.reset(); },
        [&] {
            if (!UpdateDesignFiles(d.design.path(), d.tolerancer.path(), d.glasses, kOverwriteExisting, boxes, progress))
                state.SkipWithError("update failed");
        },
        [&] { d.reset(); },
        [&] {
            if (!SynchroniseDesignFiles(d.design.path(), d.tolerancer.path(), d.glasses, boxes, progress))
                state.SkipWithError("write failed");
        });
    if (told != kDesignMaterials) state.SkipWithError("progress not told");
}

void BM_AddGlassOverThemselves(benchmark::State& state) {
    SilentBoxes boxes;
    SystemClock clock;
    BenchFolder folder;
    std::vector<GlassRecord> glasses;
    for (int i = 1; i <= kDesignMaterials; ++i)
        glasses.push_back(fullGlass(i, "A-" + std::to_string(i), "Maker" + std::to_string(i % 13)));
    GlassesList store(boxes, clock, folder.path());
    std::unique_ptr<GlassesList> fresh;
    run(
        state, [&] { store.SetGlasses(glasses); },
        [&] {
            for (const GlassRecord& g : glasses)
                if (!store.AddGlass(g, true)) state.SkipWithError("not replaced");
        },
        [&] { fresh = std::make_unique<GlassesList>(boxes, clock, folder.path()); },
        [&] {
            for (const GlassRecord& g : glasses)
                if (!fresh->AddGlass(g, false)) state.SkipWithError("not added");
        });
}

}  // namespace

// The catalogue database with and without its GlassID indexes.
void withAndWithoutIndex(benchmark::internal::Benchmark* b) {
    b->ArgName("index")->Arg(1)->Arg(0)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_DeliverToCatalogue)->Apply(withAndWithoutIndex);
BENCHMARK(BM_SynchroniseCatalogue)->Apply(withAndWithoutIndex);
BENCHMARK(BM_RemoveFromCatalogue)->Apply(withAndWithoutIndex);
BENCHMARK(BM_ArchivePageArchive)->Apply(withAndWithoutIndex);
BENCHMARK(BM_ArchivePageRestore)->Apply(withAndWithoutIndex);
BENCHMARK(BM_ArchivePageFill)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ArchivePageSort)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ManagePageFill)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ManagePageSort)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DesignFileUpdate)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AddGlassOverThemselves)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);
