/*
 * Writes materials into the catalogue database as its own rows and removes them again, each public
 * batch inside one transaction that is rolled back whole on any failure. ExportToCatalogue and
 * SynchroniseCatalogue open the database, begin a transaction and run a CatalogueBatch: Start
 * reads the own rows of both tables, RemoveOwnRows optionally clears them, and then each material
 * is resolved against its existing copies and added. The batch hands out GlassIDs past the largest
 * in use, and when none is left it falls back to the lowest ID free in both tables. WriteGlassRow
 * maps one material onto the columns, recomputing the dispersion values from its formula.
 */
#include "manage/CatalogueOutput.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "model/GlassData.h"
#include "platform/NumberText.h"
#include "platform/Boxes.h"
#include "platform/Text1252.h"

namespace {

// The largest signed 16-bit value; the batch never writes a GlassID above it.
constexpr std::int64_t kLargestGlassID = 32767;

DbValue single(float v) { return static_cast<double>(v); }
DbValue integer(std::int64_t v) { return v; }
// Any nonzero flag is written as -1 and zero as 0.
DbValue flag(std::int16_t v) { return std::int64_t{v != 0 ? -1 : 0}; }

bool tellRolledBack(CatalogueDatabase& db, const char* what, IBoxes& boxes) {
    // The error is read before the rollback, so the message reports the step that failed.
    const DbError e = db.lastError();
    db.rollback();
    boxes.show(kBoxExclamation, std::string(what) + "\r\n" + DbErrorLines(e) + "\r\n\r\n" + kRolledBackText);
    return false;
}

// The materials in array order, each after its earlier copies are resolved.
bool addMaterials(CatalogueBatch& batch, std::span<const GlassRecord> glasses, ExistingMaterials mode,
                  const OutputProgress& progress) {
    std::size_t done = 0;
    for (const auto& glass : glasses) {
        bool add = false;
        std::optional<std::int64_t> replacedID;
        // A copy added earlier in this batch is already among the own rows, so a repeated material
        // in the array is resolved against it.
        if (!batch.ResolveExistingCopies(glass, mode, add, replacedID)) return false;
        if (add && !batch.AddGlassRow(glass, replacedID)) return false;
        if (progress) progress(++done, glasses.size());
    }
    return true;
}

// Name and source as the engine's text comparison sees them: the case of the
// code page's letters ignored, nothing trimmed. The length of the name keeps
// "AB"/"C" apart from "A"/"BC".
std::string matchKey(std::string_view name, std::string_view source) {
    // For example, "AB"/"C" gives "2:ABC" and "A"/"BC" gives "1:ABC".
    std::string key = std::to_string(name.size());
    key += ':';
    key.append(name);
    key.append(source);
    MakeUpperCase1252(key);
    return key;
}

// A value the engine holds as a number; a text never equals a number there.
std::optional<double> storedNumber(const DbValue& v) {
    if (const auto* i = std::get_if<std::int64_t>(&v)) return static_cast<double>(*i);
    if (const auto* d = std::get_if<double>(&v)) return *d;
    return std::nullopt;
}

// A GlassID this program gives out, 1 to 32767, as a row holds it.
std::optional<std::int64_t> wholeID(const DbValue& v) {
    const auto n = storedNumber(v);
    // 3.0 gives 3; 2.5, 0, 40000 and any text give nothing.
    if (!n || *n != std::floor(*n) || *n < 1.0 || *n > static_cast<double>(kLargestGlassID)) return std::nullopt;
    return static_cast<std::int64_t>(*n);
}

// A GlassID as the largest counts it: a file written by something else may
// hold any number here, and beyond the largest ID there is none free,
// whatever the number. 0 for Null or no number.
std::int64_t largestOf(const DbValue& v) {
    const auto n = DbNumber(v);
    // The negated comparison also turns NaN into 0. For example, -5 gives 0 and 40000 gives 32767.
    if (!n || !(*n > 0)) return 0;
    return *n >= static_cast<double>(kLargestGlassID) ? kLargestGlassID : static_cast<std::int64_t>(*n);
}

constexpr int kGlassDataSlot = 0;
constexpr int kArchiveSlot = 1;
// The slot constants index this array as well as m_own and m_uses.
const char* const kTables[2] = {kGlassDataTable, kArchiveTable};

// Index at a line, held as a single; 0 where the formula gives none.
float indexAt(const GlassDefinition& d, float wavelength) {
    bool ok = false;
    const double n = EvaluateIndex(d, wavelength, d.formulaType, ok);
    return ok ? static_cast<float>(n) : 0.0f;
}

}  // namespace

bool OpenCatalogueDatabase(CatalogueDatabase& db, const std::string& catalogueFolder, IBoxes& boxes) {
    if (db.open(catalogueFolder)) return true;
    boxes.show(kBoxExclamation,
               "Unable to open database in path:\r\n" + catalogueFolder + "\r\n" + db.lastError().description);
    return false;
}

bool ExportToCatalogue(const std::string& catalogueFolder, std::span<const GlassRecord> glasses,
                       ExistingMaterials mode, IBoxes& boxes, const OutputProgress& progress) {
    CatalogueDatabase db;
    if (!OpenCatalogueDatabase(db, catalogueFolder, boxes)) return false;
    CatalogueBatch batch(db);
    // The steps short-circuit in order, so any failure skips the commit and rolls the whole batch
    // back.
    if (!db.beginTrans() || !batch.Start() || !addMaterials(batch, glasses, mode, progress) || !db.commitTrans())
        return tellRolledBack(db, "Error while adding data to database.", boxes);
    return true;
}

bool SynchroniseCatalogue(const std::string& catalogueFolder, std::span<const GlassRecord> glasses,
                          ExistingMaterials mode, IBoxes& boxes, const OutputProgress& progress) {
    CatalogueDatabase db;
    if (!OpenCatalogueDatabase(db, catalogueFolder, boxes)) return false;
    CatalogueBatch batch(db);
    // The own rows are removed before any material is added, so the new rows are not among those
    // deleted.
    if (!db.beginTrans() || !batch.Start() || !batch.RemoveOwnRows())
        return tellRolledBack(db, "Error while removing user glasses from database.", boxes);
    if (!addMaterials(batch, glasses, mode, progress) || !db.commitTrans())
        return tellRolledBack(db, "Error while adding data to database.", boxes);
    return true;
}

DbCriteria OwnRowCriteria() { return {{"S1", std::int64_t{kOwnCatalogNumber}}}; }

// If the largest is 32767 the result is 32768, which AddGlassRow refuses; newID then searches for
// a lower free ID.
bool NextGlassID(CatalogueDatabase& db, std::int64_t& id) {
    std::int64_t largest = 0;
    for (const char* table : kTables) {
        DbValue v;
        if (!db.largestValue(table, "GlassID", v)) return false;
        largest = std::max(largest, largestOf(v));
    }
    id = largest + 1;
    return true;
}

bool AddGlassRow(CatalogueDatabase& db, std::int64_t id, const GlassRecord& glass, std::int64_t* rowId) {
    // Cleared first so that lastError describes only a failure of this call.
    db.clearError();
    if (id > kLargestGlassID) {
        db.setError({kDbErrOverflow, "Numeric field overflow in field 'GlassID': no GlassID above " +
                                         std::to_string(kLargestGlassID) + " is free."});
        return false;
    }
    std::vector<DbField> row;
    DbError error;
    if (!WriteGlassRow(row, id, glass, error)) {
        db.setError(error);
        return false;
    }
    return db.addRow(kGlassDataTable, row, rowId);
}

CatalogueBatch::CatalogueBatch(CatalogueDatabase& db) : m_db(db) {}

CatalogueBatch::~CatalogueBatch() = default;

bool CatalogueBatch::Start() {
    // Both counters are reset before loading because loadOwnRows raises m_ownLargest as it reads.
    m_ownLargest = 0;
    m_next = 0;
    for (int t : {kGlassDataSlot, kArchiveSlot})
        if (!loadOwnRows(kTables[t], m_own[t])) return false;
    return true;
}

bool CatalogueBatch::loadOwnRows(const char* table, OwnRows& rows) {
    rows.clear();
    DbRowSet rs;
    if (!m_db.readColumns(table, OwnRowCriteria(), {"GlassID", "GlassName", "Source"}, rs)) return false;
    for (DbRow& row : rs.rows) {
        // Counted before the Null check, so a row without a name or source still raises the
        // largest.
        m_ownLargest = std::max(m_ownLargest, largestOf(row.values[0]));
        const auto* name = std::get_if<std::string>(&row.values[1]);
        const auto* source = std::get_if<std::string>(&row.values[2]);
        if (!name || !source) continue;  // Null matches no name
        rows[matchKey(*name, *source)].push_back({row.rowId, std::move(row.values[0]), false});
    }
    return true;
}

// One pass over the GlassIDs of both tables, the first time a batch needs to
// know which are free below the largest.
bool CatalogueBatch::loadUses() {
    // The GlassData counts double as the loaded marker; both tables are filled in the same call.
    if (!m_uses[kGlassDataSlot].empty()) return true;
    for (int t : {kGlassDataSlot, kArchiveSlot}) {
        DbRowSet rs;
        if (!m_db.readColumns(kTables[t], {}, {"GlassID"}, rs)) return false;
        // 32768 entries, so every ID from 0 to 32767 indexes directly.
        m_uses[t].assign(static_cast<std::size_t>(kLargestGlassID) + 1, 0);
        for (const DbRow& row : rs.rows) noteUse(t, row.values[0], +1);
    }
    return true;
}

void CatalogueBatch::noteUse(int table, const DbValue& id, int change) {
    std::vector<std::uint32_t>& uses = m_uses[table];
    const auto n = wholeID(id);
    // Before the counts are loaded nothing is noted, because loadUses later reads the tables as
    // they stand.
    if (uses.empty() || !n) return;
    std::uint32_t& count = uses[static_cast<std::size_t>(*n)];
    // A decrement never goes below zero.
    count = change > 0 ? count + 1 : (count > 0 ? count - 1 : 0);
    // m_lowestFree is only a lower bound: a zero count here says nothing about the other table,
    // which newID checks as well.
    if (count == 0 && *n < m_lowestFree) m_lowestFree = *n;
}

bool CatalogueBatch::freeInGlassData(std::int64_t id, bool& free) {
    if (!loadUses()) return false;
    free = m_uses[kGlassDataSlot][static_cast<std::size_t>(id)] == 0;
    return true;
}

bool CatalogueBatch::deleteOwnRow(int table, const OwnRow& row, bool& deleted) {
    if (!m_db.deleteRow(kTables[table], row.rowId, deleted)) return false;
    // A row that a rule of the file kept still holds its ID, so its count stays.
    if (deleted) noteUse(table, row.id, -1);
    return true;
}

bool CatalogueBatch::RemoveOwnRows() {
    for (int t : {kGlassDataSlot, kArchiveSlot}) {
        // In stored order, as one deletion over the table goes.
        std::vector<std::pair<std::int64_t, OwnRow*>> order;
        for (auto& [key, rows] : m_own[t])
            for (OwnRow& row : rows) order.emplace_back(row.rowId, &row);
        // Pointers into the vectors stay valid because nothing is inserted until erase_if below.
        std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (auto& [rowId, row] : order) {
            bool deleted = false;
            if (!deleteOwnRow(t, *row, deleted)) return false;
            row->gone = deleted;  // a rule of the file's may keep a row
        }
        // The kept rows remain as own rows, so a later Overwrite or Leave still finds them.
        for (auto& [key, rows] : m_own[t]) std::erase_if(rows, [](const OwnRow& r) { return r.gone; });
    }
    m_ownLargest = 0;  // the largest of the rows left counts
    return true;
}

bool CatalogueBatch::newID(std::int64_t& id) {
    if (m_next == 0) {
        if (!NextGlassID(m_db, m_next)) return false;
        // Covers own rows deleted before the first new ID. For example, if own ID 150 was the
        // largest and was deleted, and 120 remains the largest, NextGlassID gives 121 but the
        // result is 151.
        m_next = std::max(m_next, m_ownLargest + 1);
    }
    if (m_next <= kLargestGlassID) {
        id = m_next++;
        return true;
    }
    // Only after the IDs above the largest run out are the per-ID counts read.
    if (!loadUses()) return false;
    while (m_lowestFree <= kLargestGlassID && (m_uses[kGlassDataSlot][static_cast<std::size_t>(m_lowestFree)] > 0 ||
                                               m_uses[kArchiveSlot][static_cast<std::size_t>(m_lowestFree)] > 0))
        ++m_lowestFree;
    // m_lowestFree is not advanced here; the noteUse in AddGlassRow raises this ID's count, so the
    // next search moves past it.
    id = m_lowestFree;  // past the largest ID when none is free: AddGlassRow refuses it
    return true;
}

bool CatalogueBatch::ResolveExistingCopies(const GlassRecord& glass, ExistingMaterials mode, bool& add,
                                           std::optional<std::int64_t>& replacedID) {
    add = false;
    replacedID.reset();
    const std::string key = matchKey(glass.definition.name.str(), glass.definition.source.str());
    if (mode != kOverwriteExisting) {
        for (const OwnRows& rows : m_own)
            if (const auto it = rows.find(key); it != rows.end() && !it->second.empty()) return true;
        add = true;
        return true;
    }
    add = true;
    for (int t : {kGlassDataSlot, kArchiveSlot}) {
        const auto it = m_own[t].find(key);
        // When GlassData has no deletable copy, the loop goes on to Archive; the first table with
        // a deletion ends the search.
        if (it == m_own[t].end()) continue;
        std::vector<OwnRow> kept;
        std::optional<DbValue> firstDeleted;
        for (OwnRow& row : it->second) {
            bool deleted = false;
            if (!deleteOwnRow(t, row, deleted)) return false;
            if (!deleted) kept.push_back(std::move(row));  // a rule of the file's kept it
            else if (!firstDeleted) firstDeleted = std::move(row.id);
        }
        it->second = std::move(kept);
        if (!firstDeleted) continue;
        // The new row goes to "GlassData": an archived copy's ID only when it is free there.
        if (const auto id = wholeID(*firstDeleted)) {
            bool free = t == kGlassDataSlot;
            // The Archive ID is reused only if no GlassData row holds it, which loads the per-ID
            // counts on first use.
            if (!free && !freeInGlassData(*id, free)) return false;
            // An ID that is not a whole number from 1 to 32767 is not reused; the material then
            // gets a new ID.
            if (free) replacedID = id;
        }
        return true;
    }
    return true;
}

bool CatalogueBatch::AddGlassRow(const GlassRecord& glass, std::optional<std::int64_t> replacedID) {
    std::int64_t id = 0;
    if (replacedID) id = *replacedID;
    else if (!newID(id)) return false;
    std::int64_t rowId = 0;
    // The global function is named with :: because the member has the same name.
    if (!::AddGlassRow(m_db, id, glass, &rowId)) return false;
    const DbValue written{id};
    noteUse(kGlassDataSlot, written, +1);
    // Recorded so that a later material in the same batch with the same name and source sees this
    // row.
    m_own[kGlassDataSlot][matchKey(glass.definition.name.str(), glass.definition.source.str())].push_back(
        {rowId, written, false});
    return true;
}

bool WriteGlassRow(std::vector<DbField>& row, std::int64_t id, const GlassRecord& glass, DbError& error) {
    const GlassDefinition& d = glass.definition;
    const GlassProperties& p = glass.properties;
    const NotesAndDnDt& n = glass.notes;
    row.clear();
    row.reserve(CatalogueColumns().size());
    auto put = [&](const std::string& column, DbValue value) { row.push_back({column, std::move(value)}); };
    // Stops at the first property that fails, with error naming the column and the trimmed text.
    auto property = [&](const char* column, const std::string& text, bool numeric) {
        DbValue value;
        if (!PropertyValue(text, numeric, value)) {
            error = {kDbErrTypeConversion,
                     "Data type conversion error in field '" + std::string(column) + "': '" + TrimBlanks(text) +
                         "' is not a number."};
            return false;
        }
        put(column, std::move(value));
        return true;
    };

    put("GlassID", integer(id));
    put("s1", integer(kOwnCatalogNumber));
    put("GlassName", d.name.str());
    put("GlassCode", integer(d.glassCode));
    put("Source", d.source.str());
    // Both name columns receive the material's name.
    put("SchottName", d.name.str());
    put("Polytype", PolytypeCode(d.formulaType));
    for (int slot = 0; slot < kCoefficientSlots; ++slot)
        put("C" + std::to_string(slot + 1), d.coefficients[static_cast<std::size_t>(slot)]);
    put("Density", single(d.density));
    put("IndexWvMin", integer(d.lowerWavelength));
    put("IndexWvMax", integer(d.upperWavelength));
    WriteDispersionColumns(row, glass);

    const std::pair<const char*, std::string> numericTexts[] = {
        {"A3070", p.a3070.raw()}, {"A20300", p.a20300.raw()}, {"Tg", p.tg.raw()},       {"T1013", p.t1013.raw()},
        {"T1076", p.t1076.raw()}, {"Cp", p.cp.raw()},         {"lambda", p.lambda.raw()}, {"EMod", p.eMod.raw()},
        {"Poisson", p.poisson.raw()}, {"Torsion", p.torsion.raw()}, {"Knoop", p.knoop.raw()}, {"CR", p.cr.raw()},
        {"FR", p.fr.raw()},       {"SR", p.sr.raw()},         {"AR", p.ar.raw()},       {"PR", p.pr.raw()}};
    for (const auto& [column, text] : numericTexts)
        if (!property(column, text, true)) return false;
    put("REMark", p.remark.raw());
    if (!property("CC", p.cc.raw(), false) || !property("Bubble", p.bubble.raw(), true)) return false;
    put("Status", p.status.str());
    if (!property("Price", p.price.raw(), true)) return false;
    put("Abrasion", integer(glass.catalogFlags.abrasion));
    put("StatusECO", flag(glass.catalogFlags.statusECO));
    put("StatusMold", flag(glass.catalogFlags.statusMold));
    put("StatusILine", flag(glass.catalogFlags.statusILine));
    put("DataDate", glass.catalogFlags.dataDate);
    put("StatusMelt", flag(glass.melt.meltFlag));

    // The transmission columns follow T250 in the order of the standard wavelengths.
    const auto& columns = CatalogueColumns();
    std::size_t first = 0;
    while (first < columns.size() && columns[first].name != "T250") ++first;
    for (int k = 0; k < kStandardTransCount && first + static_cast<std::size_t>(k) < columns.size(); ++k) {
        const float alpha = glass.standardAbsorption[static_cast<std::size_t>(k)];
        if (alpha == static_cast<float>(kEmptyAbsorption)) continue;  // the column stays Null
        put(columns[first + static_cast<std::size_t>(k)].name, single(alpha));
    }

    for (int line = 0; line < 6; ++line) {
        std::string text = n.notes[static_cast<std::size_t>(line)].raw();
        if (line == 0 && n.dnDtSimple != 0) {
            // A value replaces the first note line, with a leading blank where a minus sign would
            // otherwise stand.
            text = n.dnDtSimple < 0 ? "" : " ";
            text += PlainNumberText(n.dnDtSimple);
        }
        put("TT" + std::to_string(line + 1), text);
    }
    put("dndttype", integer(n.dnDtType));
    put("dndt_lin", single(n.dnDtSimple));
    put("dndt_D0", single(n.d0));
    put("dndt_D1", single(n.d1));
    put("dndt_D2", single(n.d2));
    put("dndt_E0", single(n.e0));
    put("dndt_E1", single(n.e1));
    put("dndt_LamdaTK", single(n.lambdaTK));
    return true;
}

void WriteDispersionColumns(std::vector<DbField>& row, const GlassRecord& glass) {
    // Works on a copy: the collection keeps its stored constants.
    DispersionConstants c = glass.constants;
    const GlassDefinition& d = glass.definition;
    // indexAt gives 0 for a line the formula cannot reach, which carries into the differences
    // below.
    const float ns = indexAt(d, kLineS);
    c.nC = indexAt(d, kLineC);
    c.nCp = indexAt(d, kLineCp);
    c.nd = indexAt(d, kLineD);
    c.ne = indexAt(d, kLineE);
    c.nF = indexAt(d, kLineF);
    c.nFp = indexAt(d, kLineFp);
    const float ng = indexAt(d, kLineG);
    c.nFnC = c.nF - c.nC;
    // With a zero difference the ratios keep the stored constants from the copy. For example, nd
    // 1.5168 and nF-nC 0.00806 give vd of about 64.12.
    if (c.nFnC != 0) {
        const double dFC = c.nFnC;
        c.vd = static_cast<float>((static_cast<double>(c.nd) - 1.0) / dFC);
        c.pCs = static_cast<float>((static_cast<double>(c.nC) - ns) / dFC);
        c.pdC = static_cast<float>((static_cast<double>(c.nd) - c.nC) / dFC);
        c.pgF = static_cast<float>((static_cast<double>(ng) - c.nF) / dFC);
    }
    c.nFpnCp = c.nFp - c.nCp;
    if (c.nFpnCp != 0) c.ve = static_cast<float>((static_cast<double>(c.ne) - 1.0) / c.nFpnCp);

    row.push_back({"nd", single(RoundTo(c.nd, 5))});
    row.push_back({"vd", single(RoundTo(c.vd, 2))});
    row.push_back({"nF_NC", single(RoundTo(c.nFnC, 6))});
    row.push_back({"Ne", single(RoundTo(c.ne, 5))});
    row.push_back({"Ve", single(RoundTo(c.ve, 2))});
    row.push_back({"nfd_ncd", single(RoundTo(c.nFpnCp, 6))});
    row.push_back({"PCs", single(RoundTo(c.pCs, 5))});
    row.push_back({"PdC", single(RoundTo(c.pdC, 5))});
    row.push_back({"PgF", single(RoundTo(c.pgF, 5))});
}

float RoundTo(double value, int decimals) {
    // Non-finite values, and decimals outside 0 to 15, come back unrounded as a single.
    if (!std::isfinite(value) || decimals < 0 || decimals > 15) return static_cast<float>(value);
    const double scale = std::pow(10.0, decimals);
    // Exact for a single and up to 6 decimals: 24 mantissa bits times 5^6 fit a double.
    const double scaled = std::round(value * scale);  // halves away from zero, as the number format does
    // This keeps the long long conversion below in range.
    if (std::fabs(scaled) >= 1e15) return static_cast<float>(value);
    // Read back from the decimal text, so the single is the one nearest that text.
    std::string digits = std::to_string(static_cast<long long>(std::fabs(scaled)));
    if (digits.size() <= static_cast<std::size_t>(decimals))
        digits.insert(0, static_cast<std::size_t>(decimals) + 1 - digits.size(), '0');
    // A result of -0.0 has no sign because the comparison with zero is false.
    std::string text = (scaled < 0 ? "-" : "") + digits.substr(0, digits.size() - static_cast<std::size_t>(decimals));
    if (decimals > 0) text += "." + digits.substr(digits.size() - static_cast<std::size_t>(decimals));
    float result = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), result);
    // If parsing fails, the value falls back to a plain conversion to single.
    if (ec != std::errc()) return static_cast<float>(value);
    return result;
}

std::string PolytypeCode(std::int16_t formulaType) {
    switch (formulaType) {
        case kSchott: return "Sch";
        case kSellmeier: return "Sel";
        case kSchottPlus: return "Scx";
        case kCauchy: return "Cau";
        default: return "";
    }
}

bool PropertyValue(const std::string& text, bool numeric, DbValue& value) {
    const std::string trimmed = TrimBlanks(text);
    // Blank text gives Null for both numeric and text columns.
    if (trimmed.empty()) {
        value = std::monostate{};
    } else if (!numeric) {
        value = trimmed;
    } else {
        double v = 0;
        // Values beyond the single range are refused rather than being stored as infinity.
        if (!ParseNumber(trimmed, v) || std::fabs(v) > std::numeric_limits<float>::max()) return false;
        // The number is rounded through a single, so the stored double is exactly the single
        // value.
        value = static_cast<double>(static_cast<float>(v));
    }
    return true;
}
