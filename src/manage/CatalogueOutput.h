// Materials written into the catalogue program's database as its own rows
// (s1 = 8), and taken out again: the column mapping of one material, the
// allocation of GlassIDs, and the batches, each in one transaction that is
// rolled back whole on any failure.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "manage/CatalogueDatabase.h"
#include "manage/ExistingMaterials.h"
#include "manage/OutputProgress.h"
#include "model/GlassRecord.h"

class IBoxes;

inline constexpr const char* kRolledBackText = "Database has been returned to original state!";

// Opens the catalogue folder's database; on failure tells the user
// ("Unable to open database in path:") and returns False.
bool OpenCatalogueDatabase(CatalogueDatabase& db, const std::string& catalogueFolder, IBoxes& boxes);

// Adds the materials to "GlassData", honouring mode for materials the database
// already holds as own rows. True when committed; on failure the database is
// as before and the user is told.
bool ExportToCatalogue(const std::string& catalogueFolder, std::span<const GlassRecord> glasses,
                       ExistingMaterials mode, IBoxes& boxes, const OutputProgress& progress = {});

// Removes every own row of both tables and adds the materials, all in one
// transaction: either the database holds exactly the materials as own rows,
// or it is as before and the user is told.
bool SynchroniseCatalogue(const std::string& catalogueFolder, std::span<const GlassRecord> glasses,
                          ExistingMaterials mode, IBoxes& boxes, const OutputProgress& progress = {});

// The steps, on an open database inside the caller's transaction. Each returns
// False on an engine failure (db.lastError() tells it).
// The largest GlassID of both tables plus one (1 for empty tables); a largest
// of 32767 or more, whatever its number, gives 32768: none is free above it.
bool NextGlassID(CatalogueDatabase& db, std::int64_t& id);
// Appends one row for the material to "GlassData" under id; an id above
// 32767 fails with the overflow error. rowId, when given, receives the new
// row's position.
bool AddGlassRow(CatalogueDatabase& db, std::int64_t id, const GlassRecord& glass, std::int64_t* rowId = nullptr);

// The criteria of an own row.
DbCriteria OwnRowCriteria();

// One batch of materials into an open database, inside the caller's
// transaction. What the batch needs of the tables is read once: as it starts,
// the own rows of both tables by name and source, as the engine's text
// comparison matches them; the largest GlassID when the first new ID is
// given; the GlassIDs in use only when none above the largest is free. Each
// material then costs the same whatever the tables hold, and a batch makes
// one pass over them.
//
// The batch keeps what it reads in step with what it changes itself; the
// database must not be changed otherwise while it runs.
class CatalogueBatch {
public:
    explicit CatalogueBatch(CatalogueDatabase& db);
    ~CatalogueBatch();
    CatalogueBatch(const CatalogueBatch&) = delete;
    CatalogueBatch& operator=(const CatalogueBatch&) = delete;

    bool Start();
    // Deletes every own row of both tables ("GlassData" first); new IDs then
    // follow the largest of the rows left.
    bool RemoveOwnRows();
    // Overwrite: deletes the own copies of the material in "GlassData", or,
    // when there are none, in "Archive", and add is True; replacedID is the
    // GlassID of the first row deleted, when that is a 16-bit number free in
    // "GlassData". Leave: add is True only when neither table holds an own
    // copy; replacedID stays empty.
    bool ResolveExistingCopies(const GlassRecord& glass, ExistingMaterials mode, bool& add,
                               std::optional<std::int64_t>& replacedID);
    // Appends the material to "GlassData" under replacedID when given, else
    // under the next ID after the largest, else, when none above is free, the
    // lowest ID free in both tables. With no ID free at all it fails with the
    // overflow error.
    bool AddGlassRow(const GlassRecord& glass, std::optional<std::int64_t> replacedID);

private:
    struct OwnRow {
        std::int64_t rowId;
        DbValue id;
        bool gone = false;
    };
    using OwnRows = std::unordered_map<std::string, std::vector<OwnRow>>;

    bool loadOwnRows(const char* table, OwnRows& rows);
    bool deleteOwnRow(int table, const OwnRow& row, bool& deleted);
    bool loadUses();
    void noteUse(int table, const DbValue& id, int change);
    bool freeInGlassData(std::int64_t id, bool& free);
    bool newID(std::int64_t& id);

    CatalogueDatabase& m_db;
    OwnRows m_own[2];  // "GlassData", "Archive": own rows by name and source
    // The largest own GlassID as the batch started: a new ID follows it even
    // when its row was deleted before the first new ID was given.
    std::int64_t m_ownLargest = 0;
    std::int64_t m_next = 0;  // 0 until the first new ID
    // Rows per GlassID 0..32767 in each table; empty until first needed.
    std::vector<std::uint32_t> m_uses[2];
    std::int64_t m_lowestFree = 1;  // no free ID below it
};

// The columns of one new row. False (error set) when a numeric property text
// is not a number.
bool WriteGlassRow(std::vector<DbField>& row, std::int64_t id, const GlassRecord& glass, DbError& error);
// The nine dispersion columns, from the formula evaluated afresh.
void WriteDispersionColumns(std::vector<DbField>& row, const GlassRecord& glass);

// The value rounded to that many decimals, as a single (exact for single inputs).
float RoundTo(double value, int decimals);
// "Sch", "Sel", "Scx", "Cau", or "" for any other formula type.
std::string PolytypeCode(std::int16_t formulaType);
// Trimmed text: empty gives Null; a numeric column gets a single, a text
// column the text. False (value untouched) when a numeric column's text is not a number.
bool PropertyValue(const std::string& text, bool numeric, DbValue& value);
