/*
 * Tests the glass store and its identity rules. An identity's key is its name and source, trimmed,
 * upper-cased and joined by '|'. The store refuses or replaces records by identity and stamps them
 * with the clock's time. It checks new names against the catalogue and supplied name lists that it
 * reads from the design folder. StoreTest gives each test a store wired to scripted message boxes,
 * a fixed clock and a scratch folder. Tests that use the name lists write those files into the
 * folder before calling the matching Load method.
 */
#include "model/GlassesList.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "StoreFixtures.h"
#include "support/ScriptedBoxes.h"
#include "support/TestFolder.h"

namespace {

using namespace std::string_literals;

// Members are built in declaration order, so boxes, clock and folder already exist when the store
// takes them and folder.path() in its initialiser.
class StoreTest : public ::testing::Test {
protected:
    ScriptedBoxes boxes;
    // AddGlassStamped copies this value into lastStored, which
    // StampedAddDatesTheCallersRecordEvenWhenRefused checks; set() moves it later.
    FixedClock clock{45500.25};
    TestFolder folder;
    GlassesList store{boxes, clock, folder.path()};
};

// A catalogue name list record at its offsets.
std::vector<std::uint8_t> CatalogRecord(const std::string& name, const std::string& source) {
    std::vector<std::uint8_t> bytes(kCatalogNameRecordBytes, 0x5A);  // the uninterpreted rest is never zero here
    PutText(bytes, 0, name, 30);
    // This 16-bit value of 3 at offset 30 is what ReadCatalogNameRecord returns as catalog.value
    // in BlankRecords.
    Put<std::int16_t>(bytes, 30, 3);
    PutText(bytes, 32, source, 30);
    return bytes;
}

// Builds a supplied-list record through the real writer, so the name and source sit where the
// loader reads them. The loader must take only those two fields and ignore the filled tail.
std::vector<std::uint8_t> SuppliedRecord(const std::string& name, const std::string& source) {
    DesignGlassRecord rec;
    rec.definition.name.set(name);
    rec.definition.source.set(source);
    std::vector<std::uint8_t> bytes(kDesignGlassRecordBytes);
    WriteDesignGlassRecord(rec, bytes.data());
    for (std::size_t i = 516; i < bytes.size(); ++i) bytes[i] = 0xC3;  // the unused tail is ignored
    return bytes;
}

}  // namespace

TEST(GlassIdentityTest, ValidIdentity) {
    struct Case {
        std::string name, source;
        bool valid;
    } cases[] = {
        {"N-BK7", "SCHOTT", true},
        {"N-BK10", "OHARA 0", true},  // the digit 0 is an ordinary character
        {"  N-BK7 ", " SCHOTT  ", true},
        {"", "SCHOTT", false},
        {"     ", "SCHOTT", false},
        {"N-BK7", "", false},
        {"N-BK7", "   ", false},
        {"N-B\0K7"s, "SCHOTT", false},
        {"N-BK7", "SCH\0OTT"s, false},
    };
    // Each case gets a fresh store, so earlier cases leave no keys behind. AddGlass must accept
    // exactly when IsValidGlassIdent does, and must add a user key only then.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name + "/" + c.source);
        const GlassRecord g = MakeGlass(c.name, c.source);
        EXPECT_EQ(IsValidGlassIdent(g), c.valid);

        ScriptedBoxes boxes;
        FixedClock clock;
        // No name lists are loaded from this folder, so only validity decides the add.
        GlassesList store(boxes, clock, "/nowhere/");
        EXPECT_EQ(store.AddGlass(g, false), c.valid);
        EXPECT_EQ(store.Count(), c.valid ? 1 : 0);
        EXPECT_EQ(store.UserKeys().size(), c.valid ? 1u : 0u);
    }
}

TEST(GlassIdentityTest, KeysTextsAndSameIdentity) {
    // Blanks are trimmed at both ends and letters are upper-cased before the '|' join.
    EXPECT_EQ(MakeGlassKey("  n-bk7   ", "schott "), "N-BK7|SCHOTT");
    EXPECT_EQ(MakeGlassKey("glas\xE9", "Maker"), "GLAS\xC9|MAKER");  // Windows-1252 é
    // Two empty texts still give a key string; validity is judged apart from key making.
    EXPECT_EQ(MakeGlassKey("", ""), "|");

    EXPECT_TRUE(IsValidText("N-BK7/SCHOTT"));
    EXPECT_TRUE(IsValidText("0"));
    EXPECT_FALSE(IsValidText(""));
    EXPECT_FALSE(IsValidText("N-BK7/\0"s));

    EXPECT_TRUE(SameGlassIdent(MakeGlass("n-bk7 ", "Schott"), MakeGlass("N-BK7", "SCHOTT  ")));
    EXPECT_FALSE(SameGlassIdent(MakeGlass("N-BK7", "SCHOTT"), MakeGlass("N-BK7", "OHARA")));
    EXPECT_FALSE(SameGlassIdent(MakeGlass("N-BK7", "SCHOTT"), MakeGlass("N-BK8", "SCHOTT")));

    // A name with a NUL never gets a key, whatever its source.
    GlassKeySet keys;
    AddGlassKey(MakeGlass("A\0B"s, "X").definition, keys);
    AddGlassKey(MakeGlass("  ", "X").definition, keys);
    EXPECT_TRUE(keys.empty());
    AddGlassKey(MakeGlass("a", "").definition, keys);  // the name decides, not the source
    AddGlassKey(MakeGlass("A ", "").definition, keys);
    // "a" and "A " make the same key "A|", so the set holds it once.
    EXPECT_EQ(keys, GlassKeySet{"A|"});
    // The lookup trims and upper-cases as the key maker does, so a source of one blank matches the
    // empty source stored.
    EXPECT_TRUE(GlassKeyExists(MakeGlass("a", " ").definition, keys));
    ClearGlassKeys(keys);
    EXPECT_TRUE(keys.empty());
}

// Without bReplace a duplicate identity is refused and the old record stays. With it, the record
// at the same index is overwritten and the count does not change.
TEST_F(StoreTest, SameKeyIsRefusedOrReplacedInPlace) {
    ASSERT_TRUE(store.AddGlass(MakeGlass("F2", "SCHOTT", 1.0f), false));
    ASSERT_TRUE(store.AddGlass(MakeGlass("N-BK7", "SCHOTT", 2.0f), false));
    ASSERT_TRUE(store.AddGlass(MakeGlass("SF11", "SCHOTT", 3.0f), false));

    EXPECT_FALSE(store.AddGlass(MakeGlass("n-bk7  ", "schott", 9.0f), false));
    GlassRecord g;
    // Indices are 1-based, so index 2 is the second record added, N-BK7.
    ASSERT_TRUE(store.GetGlass(2, g));
    EXPECT_EQ(g.definition.density, 2.0f);

    EXPECT_TRUE(store.AddGlass(MakeGlass("n-bk7  ", "schott", 9.0f), true));
    EXPECT_EQ(store.Count(), 3);
    ASSERT_TRUE(store.GetGlass(2, g));
    EXPECT_EQ(g.definition.density, 9.0f);
    // The stored record keeps the caller's spelling; only the key is normalised.
    EXPECT_EQ(g.definition.name.str(), "n-bk7");  // the whole new record, as given
    ASSERT_TRUE(store.GetGlass(3, g));
    EXPECT_EQ(g.definition.name.str(), "SF11");

    // bReplace on a new key simply adds it.
    EXPECT_TRUE(store.AddGlass(MakeGlass("LAK9", "SCHOTT"), true));
    EXPECT_EQ(store.Count(), 4);
}

// The clock is written into the caller's record before the duplicate check, so a refused add still
// changes the argument but not the stored record.
TEST_F(StoreTest, StampedAddDatesTheCallersRecordEvenWhenRefused) {
    GlassRecord g = MakeGlass("F2", "SCHOTT");
    ASSERT_TRUE(store.AddGlassStamped(g, false));
    EXPECT_EQ(g.lastStored, 45500.25);
    GlassRecord stored;
    ASSERT_TRUE(store.GetGlass(1, stored));
    EXPECT_EQ(stored.lastStored, 45500.25);

    clock.set(45600.0);
    GlassRecord again = MakeGlass("F2", "SCHOTT");
    EXPECT_FALSE(store.AddGlassStamped(again, false));
    EXPECT_EQ(again.lastStored, 45600.0);
    ASSERT_TRUE(store.GetGlass(1, stored));
    EXPECT_EQ(stored.lastStored, 45500.25);
}

TEST_F(StoreTest, GetGlassOutsideTheCollectionLeavesTheRecord) {
    ASSERT_TRUE(store.AddGlass(MakeGlass("F2", "SCHOTT"), false));
    GlassRecord g = MakeGlass("UNTOUCHED", "ME", 7.0f);
    const GlassRecord before = g;
    // With one record the valid range is 1 to 1; 0, -1 and Count() + 1 must all fail without
    // writing to g.
    for (int index : {0, -1, 2}) {
        EXPECT_FALSE(store.GetGlass(index, g)) << index;
        EXPECT_EQ(g, before);
    }
}

TEST_F(StoreTest, SetGlassesRebuildsTheUserKeys) {
    ASSERT_TRUE(store.AddGlass(MakeGlass("OLD", "ME"), false));
    const std::vector<GlassRecord> glasses = {MakeGlass("A", "X", 1), MakeGlass("a ", "x", 2), MakeGlass("", "X"),
                                              MakeGlass("B", "Y")};
    // The records are stored as given, but the keys are rebuilt from the valid identities only. "a
    // "/"x" folds into "A|X", the blank name gets no key, and OLD's key is dropped.
    store.SetGlasses(glasses);
    EXPECT_EQ(store.Count(), 4);  // kept as given, repeats and blanks included
    EXPECT_EQ(store.UserKeys(), (GlassKeySet{"A|X", "B|Y"}));
    EXPECT_FALSE(store.IsCustomGlass(MakeGlass("OLD", "ME")));
    EXPECT_TRUE(store.IsCustomGlass(MakeGlass("b", "y")));

    // GetGlasses returns a copy, so editing element 0 leaves record 1 unchanged.
    std::vector<GlassRecord> copy = store.GetGlasses();
    ASSERT_EQ(copy.size(), 4u);
    EXPECT_EQ(copy[1].definition.density, 2.0f);  // element i is record i + 1
    copy[0].definition.density = 99;
    GlassRecord g;
    ASSERT_TRUE(store.GetGlass(1, g));
    EXPECT_EQ(g.definition.density, 1.0f);

    store.SetGlasses({});
    EXPECT_EQ(store.Count(), 0);
    EXPECT_TRUE(store.UserKeys().empty());
    EXPECT_TRUE(store.GetGlasses().empty());
}

TEST_F(StoreTest, ReplacementTakesTheFirstRecordOfTheIdentityWhateverTheCollectionHolds) {
    // Three records of each identity, differing in case and blanks only, the
    // first of them in turn each spelling.
    const std::string spellings[3][2] = {{"G-%", "Src"}, {"  g-% ", "SRC "}, {"G-%  ", " src"}};
    // This makes 3000 records. The k-th record of identity i takes spellings[(i + k) % 3], so the
    // record found first uses each spelling across the identities.
    constexpr int kIdentities = 1000;
    std::vector<GlassRecord> glasses;
    std::vector<float> expected;
    for (int i = 0; i < kIdentities; ++i)
        for (int k = 0; k < 3; ++k) {
            const auto& [name, source] = spellings[(i + k) % 3];
            std::string n = name;
            n.replace(n.find('%'), 1, std::to_string(i));
            glasses.push_back(MakeGlass(n, source, static_cast<float>(k)));
            expected.push_back(static_cast<float>(k));
        }
    store.SetGlasses(glasses);
    // Replacing from the last identity down, each replacement must land on index 3 * i. For i = 1
    // that is Records()[3], spelled "  g-1 "/"SRC ", whose density goes from 0 to 9.
    for (int i = kIdentities; i-- > 0;) {
        ASSERT_TRUE(store.AddGlass(MakeGlass("g-" + std::to_string(i), "sRc", 9.0f), true));
        expected[static_cast<std::size_t>(3 * i)] = 9.0f;
    }
    ASSERT_EQ(store.Count(), 3 * kIdentities);
    for (std::size_t i = 0; i < expected.size(); ++i)
        ASSERT_EQ(store.Records()[i].definition.density, expected[i]) << i;

    // A record added after a replacement is found by the next one.
    ASSERT_TRUE(store.AddGlass(MakeGlass("NEW", "X", 1.0f), false));
    // A record appended after the replacements must be found as the first of its identity, so its
    // replacement hits the last element.
    ASSERT_TRUE(store.AddGlass(MakeGlass("new ", "x", 2.0f), true));
    EXPECT_EQ(store.Records().back().definition.density, 2.0f);
    EXPECT_EQ(store.Count(), 3 * kIdentities + 1);

    // A new array, and a collection loaded from the file: the first record is the new one's.
    std::vector<GlassRecord> reversed(glasses.rbegin(), glasses.rend());
    // Reversed, identity 0 occupies indices 2997 to 2999. The first of them, glasses[2] with
    // density 2, becomes 7, and glasses[0] at 2999 keeps 0.
    store.SetGlasses(reversed);
    ASSERT_TRUE(store.AddGlass(MakeGlass("G-0", "SRC", 7.0f), true));
    EXPECT_EQ(store.Records()[3 * kIdentities - 3].definition.density, 7.0f);
    EXPECT_EQ(store.Records()[3 * kIdentities - 1].definition.density, 0.0f);
    store.SetGlasses({MakeGlass("Y", "ME", 1), MakeGlass("X", "ME", 2)});
    // The saved file holds Y with density 1, then X with density 2.
    ASSERT_TRUE(store.SaveUserGlasses());
    store.SetGlasses({MakeGlass("X", "ME", 3), MakeGlass("Y", "ME", 4)});
    ASSERT_TRUE(store.AddGlass(MakeGlass("x", "me", 5), true));
    // Loading replaces the collection with the saved Y1, X2. The next replacement must find X at
    // index 1, not at index 0 where X sat before loading.
    store.LoadUserGlasses();
    ASSERT_TRUE(store.AddGlass(MakeGlass("x", "me", 6), true));
    ASSERT_EQ(store.Count(), 2);
    EXPECT_EQ(store.Records()[0].definition.density, 1.0f);
    EXPECT_EQ(store.Records()[1].definition.density, 6.0f);
}

TEST_F(StoreTest, AKeyOfTheSameTextButAnotherIdentityReplacesNothing) {
    // "A|B" with "C" and "A" with "B|C" make the same key, but are not the same material.
    store.SetGlasses({MakeGlass("A|B", "C", 1.0f)});
    // "A|B"/"C" and "A"/"B|C" both give the text "A|B|C", but SameGlassIdent tells them apart.
    // Neither call replaces or adds anything, and the count stays at 1.
    EXPECT_FALSE(store.AddGlass(MakeGlass("A", "B|C", 2.0f), true));
    EXPECT_FALSE(store.AddGlass(MakeGlass("A", "B|C", 2.0f), false));
    ASSERT_EQ(store.Count(), 1);
    EXPECT_EQ(store.Records()[0].definition.density, 1.0f);
}

TEST_F(StoreTest, RefreshCallsTheRegisteredWindow) {
    store.RefreshListWindow();  // nothing registered yet: no effect
    int calls = 0;
    // The callback runs once for each RefreshListWindow call made after it is registered.
    store.SetRefreshCallback([&] { ++calls; });
    store.RefreshListWindow();
    EXPECT_EQ(calls, 1);
}

// BOTH is in both lists and gets the catalogue message, so the catalogue is checked first.
// Catalogue and supplied names are refused whatever ask says. A custom name is refused with a
// question when ask is set, and allowed without one when it is not. The messages trim the given
// texts but keep their case.
TEST_F(StoreTest, CheckNameAllowedMessages) {
    std::vector<std::uint8_t> catalog = CatalogRecord("N-BK7", "SCHOTT");
    Append(catalog, CatalogRecord("BOTH", "X"));
    folder.write(kCatalogNamesFileName, catalog);
    std::vector<std::uint8_t> supplied = SuppliedRecord("SUP", "LUMIVAR");
    Append(supplied, SuppliedRecord("BOTH", "X"));
    folder.write(kSuppliedNamesFileName, supplied);
    store.LoadCatalogNames(folder.path());
    store.LoadSuppliedNames(folder.path());
    // MINE becomes a user key, so it takes the custom-material branch of CheckNameAllowed.
    ASSERT_TRUE(store.AddGlass(MakeGlass("MINE", "ME"), false));

    const std::string untouched = "untouched";
    struct Case {
        std::string name, source;
        bool ask, allowed;
        std::string msg;
    } cases[] = {
        {"n-bk7", "schott", false, false,
         "n-bk7 - schott is already in the list of catalog materials, and cannot be overwritten!"},
        {"  Both ", "x", true, false, "Both - x is already in the list of catalog materials, and cannot be overwritten!"},
        {"Sup", "Lumivar", true, false,
         "Sup - Lumivar is already in the Harvenne supplied list of generic materials, and cannot be overwritten!"},
        {"Sup", "Lumivar", false, false,
         "Sup - Lumivar is already in the Harvenne supplied list of generic materials, and cannot be overwritten!"},
        {"Mine", "Me ", true, false,
         "Mine - Me is already in your list of custom materials.\r\n\r\nDo you want to overwrite it?"},
        {"Mine", "Me", false, true, untouched},
        {"NEW", "ONE", true, true, untouched},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name + "/" + c.source);
        const GlassRecord g = MakeGlass(c.name, c.source);
        // Cases that pass must leave msg as it was, which the untouched marker shows.
        std::string msg = untouched;
        EXPECT_EQ(store.CheckNameAllowed(g, c.ask, msg), c.allowed);
        EXPECT_EQ(msg, c.msg);
    }
    EXPECT_TRUE(store.IsCatalogOrSuppliedGlass(MakeGlass("sup", "lumivar")));
    EXPECT_TRUE(store.IsCatalogOrSuppliedGlass(MakeGlass("N-BK7", "SCHOTT")));
    EXPECT_FALSE(store.IsCatalogOrSuppliedGlass(MakeGlass("MINE", "ME")));
    EXPECT_TRUE(store.IsCustomGlass(MakeGlass("mine", "me")));
}

TEST_F(StoreTest, CatalogNamesFoundIgnoringCaseAndTruncatedTailIgnored) {
    std::vector<std::uint8_t> bytes = CatalogRecord("n-bk7   ", "schott");
    // Only "N-BK7|SCHOTT" and "F5|" come out of these records. The empty name and the name with a
    // NUL make no key, and the 200-byte piece, shorter than one record, is dropped.
    Append(bytes, CatalogRecord("", "SCHOTT"));               // no name: no key
    Append(bytes, CatalogRecord("F\0" "2"s, "SCHOTT"));        // a NUL in the name: no key
    Append(bytes, CatalogRecord("F5", ""));                   // the name alone makes a key
    Append(bytes, Slice(CatalogRecord("PARTIAL", "SCHOTT"), 0, 200));  // cut short
    // The key assertions below hold only if this literal is the name that LoadCatalogNames opens.
    folder.write("sttessaralexa.DAT", bytes);

    store.LoadCatalogNames(folder.path());
    EXPECT_EQ(store.CatalogKeys(), (GlassKeySet{"N-BK7|SCHOTT", "F5|"}));
    EXPECT_TRUE(store.IsCatalogOrSuppliedGlass(MakeGlass("N-BK7", "SCHOTT")));
    std::string msg;
    EXPECT_FALSE(store.CheckNameAllowed(MakeGlass("N-BK7", "SCHOTT"), false, msg));
    EXPECT_TRUE(store.SuppliedKeys().empty());
}

TEST_F(StoreTest, SuppliedNamesIgnoreTheUnusedBytes) {
    std::vector<std::uint8_t> bytes = SuppliedRecord("Air", "Lumivar ");
    Append(bytes, SuppliedRecord("water", "lumivar"));
    // A 553-byte piece is shorter than a full record and must add no key.
    Append(bytes, Slice(SuppliedRecord("PARTIAL", "LUMIVAR"), 0, 553));
    // As above, the test relies on this being the file that LoadSuppliedNames reads.
    folder.write("SPTESSARAL.DAT", bytes);

    store.LoadSuppliedNames(folder.path());
    EXPECT_EQ(store.SuppliedKeys(), (GlassKeySet{"AIR|LUMIVAR", "WATER|LUMIVAR"}));
    EXPECT_TRUE(store.CatalogKeys().empty());
}

// A missing file, an empty file and a missing folder all give empty key sets, with no failure
// reported.
TEST_F(StoreTest, NameListsMissingOrEmptyGiveNoKeys) {
    store.LoadCatalogNames(folder.path());  // no file
    folder.write(kSuppliedNamesFileName, std::vector<std::uint8_t>{});
    store.LoadSuppliedNames(folder.path());
    EXPECT_TRUE(store.CatalogKeys().empty());
    EXPECT_TRUE(store.SuppliedKeys().empty());
    store.LoadCatalogNames(folder.path() + "missing/");
    EXPECT_TRUE(store.CatalogKeys().empty());
}

// The current folder holds both name files, so an empty folder argument must not be read as a
// relative path. The folder is changed back before the checks, so a failing EXPECT leaves the
// process in its original folder.
TEST_F(StoreTest, UnsetDesignFolderReadsNothingFromTheCurrentFolder) {
    folder.write(kCatalogNamesFileName, CatalogRecord("N-BK7", "SCHOTT"));
    folder.write(kSuppliedNamesFileName, SuppliedRecord("AIR", "LUMIVAR"));
    const std::string before = std::filesystem::current_path().string();
    ASSERT_EQ(::chdir(folder.path().c_str()), 0);
    store.LoadCatalogNames("");
    store.LoadSuppliedNames("");
    ASSERT_EQ(::chdir(before.c_str()), 0);
    EXPECT_TRUE(store.CatalogKeys().empty());
    EXPECT_TRUE(store.SuppliedKeys().empty());
}

TEST(DesignRecordsTest, BlankRecords) {
    DesignGlassRecord design;
    design.definition.name.set("X");
    design.definition.coefficients[3] = 1;
    design.unused[37] = 9;
    // InitDesignFileRecord must clear the name, the coefficient and the unused bytes set just
    // above.
    InitDesignFileRecord(design);
    // The 0xAB fill shows that the writer sets every byte. The result is blanks in the two 30-byte
    // text fields at offsets 0 and 32, and zeros everywhere else.
    std::vector<std::uint8_t> bytes(kDesignGlassRecordBytes, 0xAB);
    WriteDesignGlassRecord(design, bytes.data());
    std::vector<std::uint8_t> expected(kDesignGlassRecordBytes, 0);
    std::fill(expected.begin(), expected.begin() + 30, ' ');
    std::fill(expected.begin() + 32, expected.begin() + 62, ' ');
    EXPECT_EQ(bytes, expected);

    CatalogNameRecord catalog;
    ReadCatalogNameRecord(CatalogRecord("N-BK7", "SCHOTT").data(), catalog);
    EXPECT_EQ(catalog.name.str(), "N-BK7");
    EXPECT_EQ(catalog.value, 3);
    EXPECT_EQ(catalog.source.str(), "SCHOTT");
    // rest holds the bytes after the source field, still the 0x5A fill from CatalogRecord.
    EXPECT_EQ(catalog.rest[432], 0x5A);
    // Init resets both texts to 30 blanks and sets the value and every byte of rest to zero.
    InitCatalogNameRecord(catalog);
    EXPECT_EQ(catalog.name.raw(), std::string(30, ' '));
    EXPECT_EQ(catalog.source.raw(), std::string(30, ' '));
    EXPECT_EQ(catalog.value, 0);
    EXPECT_TRUE(std::all_of(catalog.rest.begin(), catalog.rest.end(), [](std::uint8_t b) { return b == 0; }));
}
