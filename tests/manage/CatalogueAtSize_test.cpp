// Deliveries into a catalogue database of the size the catalogue program's
// holds: 10,000 catalogue rows, among them rows of the catalogue's own that
// bear the names of the user's materials, and the user's 500 own rows.
#include <gtest/gtest.h>

#include "manage/CatalogueOutput.h"
#include "manage/ManageFixtures.h"
#include "support/ScriptedBoxes.h"
#include "support/TestFolder.h"

namespace {

using Strings = std::vector<std::string>;

constexpr int kCatalogueRows = 10000;
constexpr int kOwn = 500;

// The catalogue's rows 1..10,000; every hundredth is named like one of the
// user's materials (M-1 .. M-100, source Mine) and is no own row.
void fillCatalogue(const std::string& path) {
    ASSERT_TRUE(CreateCatalogueDatabase(path));
    RawConnection raw(path);
    ASSERT_TRUE(raw.exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 10000) "
                         "INSERT INTO GlassData (GlassID, s1, GlassName, Source, nd) "
                         "SELECT i, 0, CASE WHEN i % 100 = 0 THEN 'M-' || (i / 100) ELSE 'CAT-' || i END, "
                         "CASE WHEN i % 100 = 0 THEN 'Mine' ELSE 'Maker' || (i % 8) END, 1.5 FROM n"));
}

// Materials M-1 .. M-n of a version: each version has its own glass codes.
std::vector<GlassRecord> materials(int n, int version, const std::string& prefix = "M-") {
    std::vector<GlassRecord> out;
    for (int i = 1; i <= n; ++i) {
        GlassRecord g = Material(prefix + std::to_string(i));
        g.definition.glassCode = version * 1000000 + i;
        g.notes.notes[1].set("version " + std::to_string(version));
        out.push_back(g);
    }
    return out;
}

// "GlassID GlassName" of the own rows of a table, in stored order.
Strings ownRows(const std::string& path, const char* table) {
    RawConnection raw(path);
    Strings out;
    const std::string sql = std::string("SELECT GlassID, GlassName FROM ") + table + " WHERE s1 = 8 ORDER BY rowid";
    for (const auto& r : raw.rows(sql))
        out.push_back(r[0] + " " + r[1]);
    return out;
}

TEST(CatalogueAtSizeTest, AnUpdateLeavesTheRowsAFreshDeliveryWouldWithTheIDsItReplaces) {
    TestFolder updated, fresh;
    ScriptedBoxes boxes;
    fillCatalogue(updated.file(kCatalogueFileName));
    fillCatalogue(fresh.file(kCatalogueFileName));
    ASSERT_TRUE(ExportToCatalogue(updated.path(), materials(kOwn, 1), kOverwriteExisting, boxes));
    {
        RawConnection raw(updated.file(kCatalogueFileName));
        // Fifty own rows archived, and one own row stored in another case.
        ASSERT_TRUE(raw.exec("INSERT INTO Archive SELECT * FROM GlassData WHERE s1 = 8 AND GlassID <= 10050; "
                             "DELETE FROM GlassData WHERE s1 = 8 AND GlassID <= 10050; "
                             "UPDATE GlassData SET GlassName = 'm-77', Source = 'MINE' "
                             "WHERE s1 = 8 AND GlassName = 'M-77';"));
    }

    // The new version of every material, one named in another case, and twenty new ones.
    std::vector<GlassRecord> batch = materials(kOwn, 2);
    batch[2].definition.name.set("m-3");
    for (const GlassRecord& g : materials(20, 2, "N-")) batch.push_back(g);
    ASSERT_TRUE(ExportToCatalogue(updated.path(), batch, kOverwriteExisting, boxes));
    ASSERT_TRUE(ExportToCatalogue(fresh.path(), batch, kOverwriteExisting, boxes));
    EXPECT_TRUE(boxes.shown().empty());

    // Each material kept its ID, an archived one too; the new ones follow the largest.
    Strings expected;
    for (int i = 1; i <= kOwn; ++i)
        expected.push_back(std::to_string(10000 + i) + (i == 3 ? " m-3" : " M-" + std::to_string(i)));
    for (int i = 1; i <= 20; ++i) expected.push_back(std::to_string(10500 + i) + " N-" + std::to_string(i));
    EXPECT_EQ(ownRows(updated.file(kCatalogueFileName), kGlassDataTable), expected);
    EXPECT_TRUE(ownRows(updated.file(kCatalogueFileName), kArchiveTable).empty());
    // Every row, every value, in stored order: as the same delivery into a
    // database without the earlier version gives it, the catalogue's rows untouched.
    EXPECT_EQ(DumpCatalogue(updated.file(kCatalogueFileName)), DumpCatalogue(fresh.file(kCatalogueFileName)));
}

TEST(CatalogueAtSizeTest, AHundredUpdatesOfFiveHundredMaterialsNeverRunOutOfIDs) {
    TestFolder folder;
    ScriptedBoxes boxes;
    fillCatalogue(folder.file(kCatalogueFileName));
    const std::vector<GlassRecord> batch = materials(kOwn, 1);
    Strings expected;
    for (int i = 1; i <= kOwn; ++i) expected.push_back(std::to_string(10000 + i) + " M-" + std::to_string(i));
    for (int update = 1; update <= 100; ++update)
        ASSERT_TRUE(ExportToCatalogue(folder.path(), batch, kOverwriteExisting, boxes)) << update;
    EXPECT_TRUE(boxes.shown().empty());
    EXPECT_EQ(ownRows(folder.file(kCatalogueFileName), kGlassDataTable), expected);
}

}  // namespace
