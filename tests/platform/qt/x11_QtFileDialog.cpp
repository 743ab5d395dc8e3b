// The file chooser's columns on a real X server with the desktop's fonts: a
// width the user drags stays when he sorts by a heading, and the columns fit
// again when another folder shows other files.
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QScopeGuard>
#include <QSettings>
#include <QTemporaryDir>
#include <QTreeView>
#include <QtTest>

#include "exchange/ImportReader.h"
#include "exchange/frm4Import.h"
#include "platform/qt/QtFileDialog.h"
#include "platform/qt/QtText.h"
#include "support/qt/GridTyping.h"

class TestQtFileDialogColumns : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void aDraggedWidthStaysThroughASortTillTheFolderChanges();
};

void TestQtFileDialogColumns::initTestCase() {
    QVERIFY2(QGuiApplication::platformName() == QStringLiteral("xcb"), "this test runs on an X server");
    // Qt's dialog keeps its columns and their sort between runs: it starts
    // as on a first run, sorted by name.
    QSettings(QSettings::UserScope, QStringLiteral("QtProject")).remove(QStringLiteral("FileDialog"));
}

void TestQtFileDialogColumns::aDraggedWidthStaysThroughASortTillTheFolderChanges() {
    QTemporaryDir dir;
    const QString backup = QStringLiteral("walther-backup-of-the-whole-collection-2024.GLZ");
    const QString older = QStringLiteral("walther-backup-of-the-collection-2019-with-notes.GLZ");
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("2019")));
    for (const QString& name : {QStringLiteral("a.GLZ"), QStringLiteral("b.GLZ"), backup, QStringLiteral("2019/") + older}) {
        QFile f(dir.filePath(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    int dragged = 0, sorted = 0, moved = 0, needed = 0;
    QString firstAfterSort;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        const auto close = qScopeGuard([dialog] { dialog->reject(); });  // also when a check fails
        auto* tree = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
        QVERIFY(tree);
        QHeaderView* top = tree->header();
        const auto index = [tree](int r) { return tree->model()->index(r, 0, tree->rootIndex()); };
        // The names shown, in order; the folder's aside.
        const auto files = [tree, index] {
            QStringList names;
            for (int r = 0; r < tree->model()->rowCount(tree->rootIndex()); ++r) names << index(r).data().toString();
            return names;
        };
        const auto filesOnly = [files] {
            QStringList names = files();
            names.removeAll(QStringLiteral("2019"));
            return names;
        };
        QTRY_COMPARE(files().size(), 4);
        QTRY_COMPARE(filesOnly(), (QStringList{"a.GLZ", "b.GLZ", backup}));
        QTRY_VERIFY(tree->columnWidth(0) > 200);
        QTest::qWait(200);  // the folder settles
        NarrowSection(top, 0, tree->columnWidth(0) - 120);
        dragged = tree->columnWidth(0);

        // By name the other way round, as a click on its heading sorts.
        QTest::mouseClick(top->viewport(), Qt::LeftButton, Qt::NoModifier,
                          QPoint(top->sectionViewportPosition(0) + dragged / 2, top->height() / 2));
        QTRY_COMPARE(filesOnly(), (QStringList{backup, "b.GLZ", "a.GLZ"}));
        QTest::qWait(200);  // a sort the model puts off to its queue
        firstAfterSort = filesOnly().value(0);
        sorted = tree->columnWidth(0);

        // Into the folder, as a double click goes.
        const int folder = static_cast<int>(files().indexOf(QStringLiteral("2019")));
        QVERIFY(folder >= 0);
        const QPoint at = tree->visualRect(index(folder)).center();
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseDClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QTRY_COMPARE(files(), QStringList{older});
        needed = tree->sizeHintForIndex(index(0)).width();
        QTRY_VERIFY(tree->columnWidth(0) >= needed);
        moved = tree->columnWidth(0);
    });
    QtFileDialog chooser;
    FileDialogRequest req;
    req.filter = kImportFilter;
    req.filterIndex = kImportGLZ;
    req.title = kImportDialogTitle;
    req.initialFolder = PathFromQString(dir.path());
    QCOMPARE(chooser.run(req).outcome, FileDialogResult::Cancelled);
    QVERIFY2(dragged > 0 && dragged < 200, qPrintable(QString::number(dragged)));
    QCOMPARE(firstAfterSort, backup);
    QCOMPARE(sorted, dragged);
    QVERIFY2(moved >= needed && needed > dragged,
             qPrintable(QStringLiteral("%1 px in the other folder, the name needs %2").arg(moved).arg(needed)));
}

QTEST_MAIN(TestQtFileDialogColumns)
#include "x11_QtFileDialog.moc"
