/*
 * Tests the design programs' material file, which holds one fixed-size record per material.
 * UpdateDesignFiles, SynchroniseDesignFiles and WriteDesignFile write it, and ReadDesignFile reads
 * it back. Each case puts byte images into a TestFolder for the 3D design program and one for the
 * tolerancer, runs an operation, then compares the folders' bytes with images built by FileOf.
 * Update merges the delivered materials into the file already there, while Synchronise replaces
 * the file with the list, and both copy the result into the tolerancer folder. ScriptedBoxes
 * stands in for message boxes: a test that expects a box scripts its answer, and the others check
 * that no box was shown.
 */
#include "manage/DesignFileOutput.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "manage/ManageFixtures.h"
#include "model/FileUtil.h"
#include "support/NotAFile.h"
#include "support/ScriptedBoxes.h"
#include "support/TestFolder.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// The density marks which copy of an identity ended up in a file. The first note is set so that
// comparing bytes also shows that notes never reach the file.
GlassRecord Entry(const std::string& name, const std::string& source, float density) {
    GlassRecord g = Material(name, source);
    g.definition.density = density;
    g.notes.notes[0].set("not part of the design file");
    return g;
}

// The file as the design programs read it: one packed definition and 38 zero
// bytes per material.
Bytes FileOf(const std::vector<GlassRecord>& glasses) {
    // The buffer is zero-filled at full size, so only each record's definition has to be written
    // and its trailing 38 bytes stay zero.
    Bytes out(glasses.size() * kDesignGlassRecordBytes);
    for (std::size_t i = 0; i < glasses.size(); ++i) {
        DesignGlassRecord r;
        r.definition = glasses[i].definition;
        WriteDesignGlassRecord(r, out.data() + i * kDesignGlassRecordBytes);
    }
    return out;
}

// x, a, b and c are four distinct name and source identities. newA is built to match a's identity,
// with a density that tells a replacement apart.
class DesignFileOutputTest : public ::testing::Test {
protected:
    std::string tolerancer() const { return tol.path(); }

    TestFolder lqp;
    TestFolder tol;
    ScriptedBoxes boxes;
    const GlassRecord x = Entry("X", "Other", 3.0f);
    const GlassRecord a = Entry("A", "Mine", 1.0f);
    // Differs from a only by case and surrounding blanks, and the cases below treat it as the same
    // identity as a.
    const GlassRecord newA = Entry(" a ", "MINE", 2.0f);
    const GlassRecord b = Entry("B", "Mine", 4.0f);
    const GlassRecord c = Entry("C", "Mine", 5.0f);
};

TEST_F(DesignFileOutputTest, UpdateMergesIntoThe3DFileAndCopiesItToTheTolerancer) {
    struct Case {
        const char* what;
        ExistingMaterials mode;
        std::vector<GlassRecord> delivered;
        std::vector<GlassRecord> expected;
    };
    // Overwrite replaces a in its place with newA, and Leave keeps a and only adds b. Materials
    // new to the file go after its entries in delivery order, and an empty delivery rewrites the
    // file unchanged.
    const Case cases[] = {
        {"overwrite", kOverwriteExisting, {newA, b}, {x, newA, b}},
        {"leave", kLeaveExisting, {newA, b}, {x, a, b}},
        {"append", kOverwriteExisting, {c, b}, {x, a, c, b}},
        {"nothing delivered", kOverwriteExisting, {}, {x, a}},
    };
    for (const auto& k : cases) {
        // Both folders are rewritten in every case, so each case merges into the same x, a file
        // and the backup checks compare against it.
        const Bytes old = FileOf({x, a});
        const Bytes tolOld = FileOf({c});  // the tolerancer's own file is not read
        lqp.write(kDesignFileName, old);
        tol.write(kDesignFileName, tolOld);
        ASSERT_TRUE(UpdateDesignFiles(lqp.path(), tolerancer(), k.delivered, k.mode, boxes)) << k.what;
        EXPECT_EQ(lqp.read(kDesignFileName), FileOf(k.expected)) << k.what;
        EXPECT_EQ(lqp.read(kDesignBackupName), old) << k.what;
        // The tolerancer receives the merged file rather than a merge into its own contents, and
        // its previous bytes become its backup.
        EXPECT_EQ(tol.read(kDesignFileName), FileOf(k.expected)) << k.what;
        EXPECT_EQ(tol.read(kDesignBackupName), tolOld) << k.what;
    }
    // None of the four updates showed a message box.
    EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(DesignFileOutputTest, AMergeAtSizeKeepsTheFilesOrderAndTakesTheFirstEntryOfEachIdentity) {
    // The file: identities F-0 .. F-1899, and F-0 .. F-99 once more in another
    // spelling at the end.
    constexpr int kFile = 2000, kDistinct = 1900;
    // The other spelling changes case and gives the source a leading blank. The merge still counts
    // it as the same identity, as the expected replacements below show.
    auto identity = [](int j, bool otherSpelling, float density) {
        const std::string name = "F-" + std::to_string(j), source = "S" + std::to_string(j % 7);
        // The reader trims the name only; a source keeps its leading blanks.
        return otherSpelling ? Entry("f-" + std::to_string(j), " s" + std::to_string(j % 7), density)
                             : Entry(name, source, density);
    };
    std::vector<GlassRecord> file;
    // Positions 0 to 1899 hold F-0 to F-1899, each with its position as density. Positions 1900 to
    // 1999 repeat F-0 to F-99 in the other spelling, so those identities appear twice in the file.
    for (int i = 0; i < kFile; ++i) file.push_back(identity(i % kDistinct, i >= kDistinct, static_cast<float>(i)));
    // Delivered: the even identities in the other spelling, then new ones, then
    // F-0 .. F-98 (even) again, and one new identity twice.
    std::vector<GlassRecord> delivered;
    // delivered[0..949] are the even identities F-0 to F-1898, with density 10000 + k.
    for (int k = 0; k < kDistinct / 2; ++k) delivered.push_back(identity(2 * k, true, 10000.0f + static_cast<float>(k)));
    // delivered[950..1849] are 900 identities that are absent from the file.
    for (int k = 0; k < 900; ++k) delivered.push_back(Entry("N-" + std::to_string(k), "New", 1.0f));
    // delivered[1850..1899] repeat the even identities F-0 to F-98 with density 20000 + k, so
    // those identities are delivered twice.
    for (int k = 0; k < 50; ++k) delivered.push_back(identity(2 * k, true, 20000.0f + static_cast<float>(k)));
    // TWICE and twice are one identity, and both are new to the file.
    delivered.push_back(Entry("TWICE", "New", 1.0f));
    delivered.push_back(Entry("twice", "NEW", 2.0f));

    for (ExistingMaterials mode : {kOverwriteExisting, kLeaveExisting}) {
        SCOPED_TRACE(mode);
        // Leave mode keeps every entry of the file as it is, so in that mode expected only gains
        // appended materials.
        std::vector<GlassRecord> expected = file;
        if (mode == kOverwriteExisting) {
            // The first entry of each identity, the last delivery of it winning;
            // the second spellings at the end stay.
            for (int k = 0; k < kDistinct / 2; ++k)
                expected[static_cast<std::size_t>(2 * k)] = delivered[static_cast<std::size_t>(k)];
            // Take F-4: the loop above sets it to delivered[2] (density 10002), and this loop sets
            // it to delivered[950 + 900 + 2] = delivered[1852] (density 20002), which stays. Its
            // second copy at position 1904 is kept as it was.
            for (int k = 0; k < 50; ++k)
                expected[static_cast<std::size_t>(2 * k)] = delivered[static_cast<std::size_t>(kDistinct / 2 + 900 + k)];
        }
        // New materials after the file's, in delivery order; an identity that
        // is new twice is appended twice.
        for (int k = 0; k < 900; ++k) expected.push_back(delivered[static_cast<std::size_t>(kDistinct / 2 + k)]);
        expected.push_back(delivered[delivered.size() - 2]);
        expected.push_back(delivered.back());

        // The file is rewritten for each mode because the previous mode's update changed it.
        lqp.write(kDesignFileName, FileOf(file));
        ASSERT_TRUE(UpdateDesignFiles(lqp.path(), tolerancer(), delivered, mode, boxes));
        EXPECT_TRUE(lqp.read(kDesignFileName) == FileOf(expected));
    }
}

TEST_F(DesignFileOutputTest, TheWriteTellsItsCountOverTheEntriesOfTheFile) {
    lqp.write(kDesignFileName, FileOf({x, a}));
    std::vector<std::pair<std::size_t, std::size_t>> told;
    // Records every (done, total) pair that a write reports.
    const OutputProgress progress = [&](std::size_t done, std::size_t total) { told.emplace_back(done, total); };
    ASSERT_TRUE(UpdateDesignFiles(lqp.path(), tolerancer(), std::vector<GlassRecord>{newA, c}, kOverwriteExisting, boxes,
                                  progress));
    // Once for both folders: the file holds x, a (replaced) and c.
    EXPECT_EQ(told, (std::vector<std::pair<std::size_t, std::size_t>>{{1, 3}, {2, 3}, {3, 3}}));
    // Synchronise writes the list without merging, so the total is the list's own length, 2.
    told.clear();
    ASSERT_TRUE(SynchroniseDesignFiles(lqp.path(), tolerancer(), std::vector<GlassRecord>{b, c}, boxes, progress));
    EXPECT_EQ(told, (std::vector<std::pair<std::size_t, std::size_t>>{{1, 2}, {2, 2}}));
}

TEST_F(DesignFileOutputTest, WithoutAFileTheDeliveredMaterialsAreWrittenInOrder) {
    // With no earlier file and no tolerancer folder, the delivered list goes out as it stands, b
    // before a, even in Leave mode.
    ASSERT_TRUE(UpdateDesignFiles(lqp.path(), "", std::vector<GlassRecord>{b, a}, kLeaveExisting, boxes));
    const Bytes written = lqp.read(kDesignFileName);
    EXPECT_EQ(written, FileOf({b, a}));
    ASSERT_EQ(written.size(), 2 * kDesignGlassRecordBytes);
    // The name field is 30 bytes long, blank-padded after the name.
    EXPECT_EQ(std::string(written.begin(), written.begin() + 30), "B" + std::string(29, ' '));
    // Bytes 516 to 553 are the first record's 38 zero bytes, which follow its packed definition.
    EXPECT_EQ(Bytes(written.begin() + 516, written.begin() + 554), Bytes(38, 0));
    // No backup is made when there was no earlier file.
    EXPECT_FALSE(lqp.exists(kDesignBackupName));
}

TEST_F(DesignFileOutputTest, AnEmptyListLeavesOnlyTheBackup) {
    const Bytes old = FileOf({x, a});
    lqp.write(kDesignFileName, old);
    // An empty list removes the file instead of writing an empty one, and the old contents survive
    // only in the backup.
    ASSERT_TRUE(WriteDesignFile(lqp.path(), {}, boxes));
    EXPECT_FALSE(lqp.exists(kDesignFileName));
    EXPECT_EQ(lqp.read(kDesignBackupName), old);
}

TEST_F(DesignFileOutputTest, SynchroniseWritesTheListWithoutReadingTheOldFile) {
    lqp.write(kDesignFileName, FileOf({x, a}));
    // x and a, already in the file, are dropped rather than merged.
    ASSERT_TRUE(SynchroniseDesignFiles(lqp.path(), tolerancer(), std::vector<GlassRecord>{b, c}, boxes));
    EXPECT_EQ(lqp.read(kDesignFileName), FileOf({b, c}));
    EXPECT_EQ(tol.read(kDesignFileName), FileOf({b, c}));
    // The tolerancer folder had no design file before, so no backup appears there.
    EXPECT_FALSE(tol.exists(kDesignBackupName));
}

TEST_F(DesignFileOutputTest, TheTolerancerIsWrittenOnlyWhenItsFolderIsThere) {
    // A folder inside tol that does not exist.
    const std::string missing = tol.path() + "not-installed/";
    // An empty path means there is no tolerancer, and a path that does not exist is neither
    // created nor written.
    for (const std::string& folder : {std::string(), missing}) {
        ASSERT_TRUE(UpdateDesignFiles(lqp.path(), folder, std::vector<GlassRecord>{a}, kOverwriteExisting, boxes));
        EXPECT_FALSE(std::filesystem::exists(missing));
        // tol itself stays empty, so nothing is written next to the missing folder either.
        EXPECT_TRUE(std::filesystem::is_empty(tol.path()));
    }
    // Both programs in one folder: written once, so the backup keeps the old file.
    const Bytes old = FileOf({x});
    lqp.write(kDesignFileName, old);
    // A second write to the same folder would leave the first write's output in the backup instead
    // of old.
    ASSERT_TRUE(UpdateDesignFiles(lqp.path(), lqp.path(), std::vector<GlassRecord>{b}, kOverwriteExisting, boxes));
    EXPECT_EQ(lqp.read(kDesignBackupName), old);
}

TEST_F(DesignFileOutputTest, AFailedWriteIsToldAndTheTolerancerIsLeftAlone) {
    // This folder does not exist, so the design file cannot be created.
    const std::string gone = lqp.path() + "removed/";
    const Bytes tolOld = FileOf({c});
    tol.write(kDesignFileName, tolOld);
    boxes.answer(kAnswerOk);
    // The update returns false after showing one exclamation box, whose answer is scripted as OK.
    EXPECT_FALSE(UpdateDesignFiles(gone, tolerancer(), std::vector<GlassRecord>{a}, kOverwriteExisting, boxes));
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.last().style, kBoxExclamation);
    // rfind with position 0 checks that the text starts with this prefix; the reason after the
    // colon is not compared.
    EXPECT_EQ(boxes.last().text.rfind("Unable to write file:\r\n" + gone + kDesignFileName + ": ", 0), 0u)
        << boxes.last().text;
    // The failed design write stops before the tolerancer copy, so the tolerancer's file is
    // unchanged and it has no backup.
    EXPECT_EQ(tol.read(kDesignFileName), tolOld);
    EXPECT_FALSE(tol.exists(kDesignBackupName));
}

TEST_F(DesignFileOutputTest, ABackupThatCannotBeMadeStopsTheWrite) {
    // Without its backup the previous file would be lost: it stays in place.
    const Bytes old = FileOf({x, a});
    lqp.write(kDesignFileName, old);
    // A folder sits where the backup goes, so the backup cannot be written.
    std::filesystem::create_directory(lqp.file(kDesignBackupName));
    // Both a non-empty list and an empty one, which would otherwise remove the file, must stop
    // before the file is touched.
    for (const std::vector<GlassRecord>& list : {std::vector<GlassRecord>{b}, std::vector<GlassRecord>{}}) {
        boxes.clear();
        boxes.answer(kAnswerOk);
        EXPECT_FALSE(SynchroniseDesignFiles(lqp.path(), tolerancer(), list, boxes)) << list.size();
        ASSERT_EQ(boxes.shown().size(), 1u);
        EXPECT_EQ(boxes.last().text.rfind("The design programs' material file could not be written.\r\n\r\nFile: " +
                                              lqp.file(kDesignBackupName) + "\r\nReason: it is a folder, not a file",
                                          0),
                  0u)
            << boxes.last().text;
        EXPECT_EQ(lqp.read(kDesignFileName), old) << list.size();
        // The tolerancer copy is skipped as well.
        EXPECT_TRUE(std::filesystem::is_empty(tol.path())) << list.size();
    }
}

// The design file or its backup kept in another folder and linked into the
// program's: the files the links lead to are written, the links stay, and no
// temporary file is left in either folder.
TEST_F(DesignFileOutputTest, TheFileAndItsBackupAreWrittenThroughTheirLinks) {
    struct Case {
        const char* what;
        bool fileLinked, backupLinked;
    };
    const Case cases[] = {{"file", true, false}, {"backup", false, true}, {"both", true, true}};
    const Bytes old = FileOf({x, a}), older = FileOf({c});
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        TestFolder here, elsewhere;
        // The file's bytes, in the other folder when it is linked; where they are.
        const auto place = [&](const char* name, bool linked, const Bytes& bytes) {
            // place writes the bytes into elsewhere when linked, adds a symlink in here that
            // points at them, and returns the path that really holds the bytes.
            const TestFolder& real = linked ? elsewhere : here;
            real.write(name, bytes);
            if (linked) std::filesystem::create_symlink(real.file(name), here.file(name));
            return real.file(name);
        };
        const std::string file = place(kDesignFileName, k.fileLinked, old);
        const std::string backup = place(kDesignBackupName, k.backupLinked, older);

        // The write goes through here, where both names exist whether linked or not.
        ASSERT_TRUE(WriteDesignFile(here.path(), {b}, boxes));
        // The file's link target gets the new bytes and the backup's link target gets the old
        // file, so writes follow links rather than replacing them.
        EXPECT_EQ(ReadWholeFile(file), FileOf({b}));
        EXPECT_EQ(ReadWholeFile(backup), old);
        EXPECT_EQ(std::filesystem::is_symlink(here.file(kDesignFileName)), k.fileLinked);
        EXPECT_EQ(std::filesystem::is_symlink(here.file(kDesignBackupName)), k.backupLinked);
        // Neither folder holds a leftover name ending in kTemporaryFileEnd.
        for (const TestFolder* f : {&here, &elsewhere})
            for (const auto& entry : std::filesystem::directory_iterator(f->path()))
                EXPECT_FALSE(entry.path().string().ends_with(kTemporaryFileEnd)) << entry.path();
    }
    EXPECT_TRUE(boxes.shown().empty());
}

// A design file only its owner (or group) may read: its backup neither
// becomes readable to others nor keeps the bits of an earlier backup.
TEST_F(DesignFileOutputTest, TheBackupHasTheDesignFilesPermissionBits) {
    // Two modes that are not readable by everyone, each tried with and without an earlier backup
    // made readable by all (0644).
    for (const mode_t mode : {mode_t{0600}, mode_t{0640}}) {
        for (const bool earlierBackup : {false, true}) {
            SCOPED_TRACE(testing::Message() << std::oct << mode << (earlierBackup ? " over a backup" : ""));
            TestFolder here;
            here.write(kDesignFileName, FileOf({x}));
            ASSERT_EQ(::chmod(here.file(kDesignFileName).c_str(), mode), 0);
            if (earlierBackup) {
                here.write(kDesignBackupName, FileOf({a}));
                ASSERT_EQ(::chmod(here.file(kDesignBackupName).c_str(), 0644), 0);
            }
            // After the write, both the file and the backup carry the design file's earlier mode,
            // not the old backup's 0644.
            ASSERT_TRUE(WriteDesignFile(here.path(), {b}, boxes));
            for (const char* name : {kDesignFileName, kDesignBackupName}) {
                struct stat info {};
                ASSERT_EQ(::stat(here.file(name).c_str(), &info), 0) << name;
                // Only the permission bits are compared, with the file type bits masked off.
                EXPECT_EQ(info.st_mode & 0777, mode) << name;
            }
        }
    }
}

// A pipe, a folder or a link to nothing where the file goes, or a pipe where
// its backup goes, is named to the user and left as it is; nothing is
// written, for the tolerancer neither.
TEST_F(DesignFileOutputTest, WhatIsNotAFileInEitherPlaceIsRefusedAndNamed) {
    std::vector<std::pair<const char*, NotAFile>> cases;
    // Every NotAFile kind is tried in place of the design file, and the first kind in place of its
    // backup.
    for (const NotAFile& odd : kNotAFile) cases.emplace_back(kDesignFileName, odd);
    cases.emplace_back(kDesignBackupName, kNotAFile[0]);
    for (const auto& [name, odd] : cases) {
        SCOPED_TRACE(std::string(odd.what) + " as " + name);
        TestFolder here;
        // In the backup case a real design file sits beside it, so that file's survival can be
        // checked below.
        const bool atTheBackup = std::string(name) == kDesignBackupName;
        if (atTheBackup) here.write(kDesignFileName, FileOf({x}));
        const std::string path = here.file(name);
        odd.make(path);
        // The type is read without following links, so a link to nothing keeps its symlink type.
        const auto type = std::filesystem::symlink_status(path).type();
        // The entry count before the write; an unchanged count afterwards means no temporary or
        // backup file was left behind.
        const auto before = std::distance(std::filesystem::directory_iterator(here.path()), {});
        boxes.clear();
        boxes.answer(kAnswerOk);

        EXPECT_FALSE(UpdateDesignFiles(here.path(), tolerancer(), std::vector<GlassRecord>{b}, kOverwriteExisting,
                                       boxes));
        ASSERT_EQ(boxes.shown().size(), 1u);
        EXPECT_EQ(boxes.last().style, kBoxExclamation);
        // The whole message is compared exactly, with the path of the odd entry and the NotAFile
        // reason.
        EXPECT_EQ(boxes.last().text, "The design programs' material file could not be written.\r\n\r\nFile: " +
                                         path + "\r\nReason: " + odd.reason +
                                         "\r\n\r\nAny earlier material file was left as it was.");
        EXPECT_EQ(std::filesystem::symlink_status(path).type(), type);
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(here.path()), {}), before);
        if (atTheBackup) {
            EXPECT_EQ(here.read(kDesignFileName), FileOf({x}));
        }
        // The tolerancer was not written either.
        EXPECT_TRUE(std::filesystem::is_empty(tol.path()));
    }
}

TEST_F(DesignFileOutputTest, ReadingDropsBlankNamesAndFindsTheFileIgnoringCase) {
    GlassRecord blank = Entry("", "Mine", 1.0f);
    GlassRecord nul = Entry("", "Mine", 1.0f);
    // This record's name starts with N but holds a NUL byte. The three expected entries show that
    // it is dropped along with the blank one.
    nul.definition.name.bytes[3] = '\0';
    nul.definition.name.bytes[0] = 'N';
    Bytes file = FileOf({blank, x, nul, a});
    // Only the first 100 bytes of b's record follow, so the file ends part-way through a record.
    const Bytes tail = FileOf({b});
    file.insert(file.end(), tail.begin(), tail.begin() + 100);  // a short last record
    // The file is stored under another spelling of the file name, which the reader and the later
    // update both find.
    lqp.write("ustessaral.DAT", file);

    // Empty only when the file cannot be read; here it holds the three named records.
    const auto list = ReadDesignFile(lqp.path());
    ASSERT_TRUE(list);
    ASSERT_EQ(list->size(), 3u);
    EXPECT_EQ((*list)[0].definition, x.definition);
    EXPECT_EQ((*list)[1].definition, a.definition);
    // The short record still yields its name and density, which lie within its first 100 bytes,
    // while coefficients[5] reads as zero.
    EXPECT_EQ((*list)[2].definition.name.str(), "B");
    EXPECT_EQ((*list)[2].definition.density, 4.0f);
    EXPECT_EQ((*list)[2].definition.coefficients[5], 0.0);  // beyond the short record
    EXPECT_TRUE((*list)[0].notes.notes[0].isBlank());        // the rest of a record stays blank

    // Merging nothing writes back what the reader found, the three named records, into the
    // existing file under its own spelling rather than under kDesignFileName.
    ASSERT_TRUE(UpdateDesignFiles(lqp.path(), "", std::vector<GlassRecord>{}, kOverwriteExisting, boxes));
    EXPECT_FALSE(lqp.exists(kDesignFileName));
    EXPECT_EQ(lqp.read("ustessaral.DAT").size(), 3 * kDesignGlassRecordBytes);
    // The backup is the original bytes, with the dropped records and the short tail included.
    EXPECT_EQ(lqp.read(kDesignBackupName), file);
}

TEST(DesignRecordTest, OnlyTheDefinitionTravels) {
    GlassRecord g = Entry("N-SF6", "Schott", 3.37f);
    // A definition field gets a non-default value, so comparing definitions shows that the whole
    // definition travels.
    g.definition.transAbsorption.fill(99.0f);
    const DesignGlassRecord r = ToDesignRecord(g);
    EXPECT_EQ(r.definition, g.definition);
    // ToDesignRecord leaves the 38 unused bytes at zero.
    EXPECT_EQ(r.unused, (std::array<std::uint8_t, 38>{}));
    GlassRecord back = Entry("Old", "Data", 1.0f);
    // Everything outside the definition, including the note Entry set, is reset to
    // InitGlassRecord's state; only the definition comes from r.
    FromDesignRecord(r, back);
    GlassRecord expected;
    InitGlassRecord(expected);
    expected.definition = g.definition;
    EXPECT_EQ(back, expected);
}

}  // namespace
