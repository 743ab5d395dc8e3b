// The file chooser on screen: the save chooser takes a new name with the
// default extension and asks before overwriting; the filter in use comes back.
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTreeView>
#include <QtTest>

#include "exchange/frm4Import.h"
#include "platform/qt/QtFileDialog.h"
#include "platform/qt/QtText.h"
#include "support/qt/ModalAnswerer.h"

// Each slot runs the real QtFileDialog through chooser.run, which blocks while the dialog is
// modal; the modal steps are driven either by a ModalAnswerer scripted beforehand or by a
// zero-delay timer that finds the open dialog and works its widgets.
class TestQtFileDialog : public QObject {
    Q_OBJECT
private slots:
    void saveTakesANewNameAndAsksBeforeOverwriting();
    void openGivesTheFileAndTheFilterInUse();
    void theTypeTheUserPicksComesBack_data();
    void theTypeTheUserPicksComesBack();
    void theNamesFitAgainWhenTheTypeChanges();

private:
    // The filter alternates label and pattern, split by '|', so it offers two types; filterIndex
    // counts them from 1, and 2 is the old GLA type.
    static FileDialogRequest request(bool save, const QTemporaryDir& dir) {
        FileDialogRequest r;
        r.save = save;
        r.filter = "Kalvenor (*.GLZ)|*.GLZ|Lumivar old (*.GLA)|*.GLA";
        r.defaultExt = "GLZ";
        r.title = "Exporting all glass data to text file";
        r.initialFolder = PathFromQString(dir.path());
        return r;
    }
};

void TestQtFileDialog::saveTakesANewNameAndAsksBeforeOverwriting() {
    QTemporaryDir dir;
    const QString existing = dir.filePath(QStringLiteral("Old.GLZ"));
    QFile f(existing);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    QtFileDialog chooser;
    ModalAnswerer answerer;

    // The name has no extension, so the chooser adds the default one, GLZ, and New.GLZ does not
    // exist yet, so no overwrite question follows and only the chooser itself is recorded.
    answerer.chooseFile(dir.filePath(QStringLiteral("New")));
    FileDialogResult r = chooser.run(request(true, dir));
    QCOMPARE(r.outcome, FileDialogResult::Chosen);
    QCOMPARE(PathToQString(r.fullName), dir.filePath(QStringLiteral("New.GLZ")));
    QCOMPARE(answerer.seen().size(), std::size_t(1));  // no question for a new file

    // An existing file: No keeps the chooser open, Yes takes the file.
    answerer.chooseFile(dir.filePath(QStringLiteral("Old")))
        .press(QMessageBox::No)
        .chooseFile(existing)
        .press(QMessageBox::Yes);
    // The answerer's record grows across runs: entry 0 is the first run's chooser, 1 the second's,
    // 2 the question about Old.GLZ answered No, 3 the chooser shown again and 4 the question
    // answered Yes.
    r = chooser.run(request(true, dir));
    QCOMPARE(r.outcome, FileDialogResult::Chosen);
    QCOMPARE(PathToQString(r.fullName), existing);
    const auto& seen = answerer.seen();
    QCOMPARE(seen.size(), std::size_t(5));
    QVERIFY(seen[2].text.contains(QStringLiteral("Old.GLZ")));
    QCOMPARE(seen[2].buttons, QMessageBox::Yes | QMessageBox::No);
    QTRY_ANSWERED(answerer);

    answerer.cancelInput();  // a step other than a choice cancels the chooser
    QCOMPARE(chooser.run(request(true, dir)).outcome, FileDialogResult::Cancelled);
    QCOMPARE(answerer.unscripted(), 0);
}

void TestQtFileDialog::openGivesTheFileAndTheFilterInUse() {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("cat.gla"));
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    QtFileDialog chooser;
    ModalAnswerer answerer;
    answerer.chooseFile(file);
    FileDialogRequest req = request(false, dir);
    // The type asked for comes back unchanged as the result's index when the user keeps it.
    req.filterIndex = 2;
    const FileDialogResult r = chooser.run(req);
    QCOMPARE(r.outcome, FileDialogResult::Chosen);
    QCOMPARE(PathToQString(r.fullName), file);
    QCOMPARE(r.filterIndex, 2);
    // The chooser's record carries the request's title, and its text begins with the first type's
    // label followed by its pattern list in parentheses.
    QCOMPARE(answerer.seen().front().title, QStringLiteral("Exporting all glass data to text file"));
    QVERIFY(answerer.seen().front().text.startsWith(QStringLiteral("Kalvenor (*.GLZ) (")));

    // An open takes existing files only: the chooser says so and stays open.
    answerer.chooseFile(dir.filePath(QStringLiteral("missing.GLA"))).press(QMessageBox::Ok).cancelInput();
    // Here entry 0 is the first run's chooser, 1 this run's, and 2 the message about missing.GLA,
    // answered Ok before the chooser is cancelled.
    QCOMPARE(chooser.run(req).outcome, FileDialogResult::Cancelled);
    QVERIFY(answerer.seen()[2].text.contains(QStringLiteral("missing.GLA")));
    QTRY_ANSWERED(answerer);
    QCOMPARE(answerer.unscripted(), 0);
}

// Each row gives the index the dialog opens on, the start of the label to pick in the type list,
// the file to create and open, and the index that must come back; the names differ in case from
// the patterns.
void TestQtFileDialog::theTypeTheUserPicksComesBack_data() {
    QTest::addColumn<int>("start");
    QTest::addColumn<QString>("picked");
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("expected");
    QTest::newRow("Zemax AGF after GLZ") << 1 << QStringLiteral("Zemax AGF") << QStringLiteral("MAKER.AGF") << 5;
    QTest::newRow("OSLO GLC after AGF") << 5 << QStringLiteral("OSLO GLC") << QStringLiteral("maker.glc") << 4;
    QTest::newRow("GLZ after AGF") << 5 << QStringLiteral("Kalvenor") << QStringLiteral("Backup.GLZ") << 1;
}

// The Import page's types in the real dialog: the user picks a type from its
// list with the keyboard, then a file of that type, and opens it.
void TestQtFileDialog::theTypeTheUserPicksComesBack() {
    QFETCH(int, start);
    QFETCH(QString, picked);
    QFETCH(QString, file);
    QFETCH(int, expected);
    QTemporaryDir dir;
    QFile f(dir.filePath(file));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();

    // Set only once the type is picked: a failed QVERIFY inside the lambda returns from the lambda
    // alone, so the test body checks this flag instead.
    bool picking = false;
    // A zero-delay timer fires once chooser.run has entered the dialog's own event loop, when the
    // QFileDialog is the active modal widget.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        QVERIFY(types);
        const int target = types->findText(picked, Qt::MatchStartsWith);
        QStringList items;
        for (int i = 0; i < types->count(); ++i) items << types->itemText(i);
        // Rejecting closes the dialog so chooser.run returns when the type is missing, instead of
        // waiting for a click that never comes.
        if (target < 0) dialog->reject();
        QVERIFY2(target >= 0, qPrintable(picked + " is not in the list: " + items.join(QStringLiteral(" / "))));
        types->setFocus();
        // Bounded by the item count, so a list that does not move cannot loop forever; each arrow
        // key moves one item, as a user's would.
        for (int step = 0; step < types->count() && types->currentIndex() != target; ++step)
            QTest::keyClick(types, types->currentIndex() < target ? Qt::Key_Down : Qt::Key_Up);
        picking = true;
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        QVERIFY(name);
        name->setText(file);
        auto* buttons = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
        QVERIFY(buttons);
        QTest::mouseClick(buttons->button(QDialogButtonBox::Open), Qt::LeftButton);
    });
    QtFileDialog chooser;
    FileDialogRequest req;
    req.filter = kImportFilter;
    req.filterIndex = start;
    req.defaultExt = "GLZ";
    req.title = kImportDialogTitle;
    req.initialFolder = PathFromQString(dir.path());
    const FileDialogResult r = chooser.run(req);
    QVERIFY(picking);
    QCOMPARE(r.outcome, FileDialogResult::Chosen);
    QCOMPARE(PathToQString(r.fullName), dir.filePath(file));
    QCOMPARE(r.filterIndex, expected);
}

// A folder of Zemax catalogues and a long-named backup: the dialog opens on
// the Zemax type, and when the user picks the Kalvenor type the name column
// widens to the backup's name.
void TestQtFileDialog::theNamesFitAgainWhenTheTypeChanges() {
    QTemporaryDir dir;
    const QString backup = QStringLiteral("walther-backup-of-the-whole-collection-2024.GLZ");
    for (const QString& name : {QStringLiteral("a.AGF"), QStringLiteral("b.AGF"), backup}) {
        QFile f(dir.filePath(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    int before = 0, after = 0, needed = 0;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        // The guard rejects the dialog on every exit from the lambda, so the run always ends
        // Cancelled, as the check after it expects.
        const auto close = qScopeGuard([dialog] { dialog->reject(); });  // also when a check fails
        auto* tree = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
        auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        QVERIFY(tree && types);
        // On the AGF type only a.AGF and b.AGF are listed; waiting for two rows means the model
        // has filled.
        QTRY_COMPARE(tree->model()->rowCount(tree->rootIndex()), 2);
        QTRY_VERIFY(tree->columnWidth(0) > 0);
        before = tree->columnWidth(0);
        types->setFocus();
        // Up to the first item, the Kalvenor type, which leaves the backup as the one row.
        for (int step = 0; step < types->count() && types->currentIndex() > 0; ++step) QTest::keyClick(types, Qt::Key_Up);
        QTRY_COMPARE(tree->model()->rowCount(tree->rootIndex()), 1);
        // The width the backup's long name asks for; the column must grow to at least this.
        needed = tree->sizeHintForIndex(tree->model()->index(0, 0, tree->rootIndex())).width();
        QTRY_VERIFY(tree->columnWidth(0) >= needed);
        after = tree->columnWidth(0);
    });
    QtFileDialog chooser;
    FileDialogRequest req;
    req.filter = kImportFilter;
    req.filterIndex = kImportAGF;
    req.title = kImportDialogTitle;
    req.initialFolder = PathFromQString(dir.path());
    QCOMPARE(chooser.run(req).outcome, FileDialogResult::Cancelled);
    // The column was narrower than the long name before the switch, so its width afterwards shows
    // it grew because the type changed.
    QVERIFY2(before < needed, qPrintable(QStringLiteral("%1 >= %2").arg(before).arg(needed)));
    QVERIFY2(after >= needed, qPrintable(QStringLiteral("%1 < %2").arg(after).arg(needed)));
}

QTEST_MAIN(TestQtFileDialog)
#include "tst_QtFileDialog.moc"
