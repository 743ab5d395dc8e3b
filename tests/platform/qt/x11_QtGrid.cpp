// The grid on a real X server with the desktop's fonts: when its font
// changes (the desktop's, which reaches it as the application's, or the
// window's own), every column fits its heading and texts again, larger or
// smaller, and a width given in characters is one of the new font; a width
// the user dragged stays as it was. The rows keep their room around the
// new font's line.
#include <QApplication>
#include <QHeaderView>
#include <QVBoxLayout>
#include <QtTest>

#include "platform/qt/QtGrid.h"
#include "support/qt/CutTexts.h"
#include "support/qt/GridTyping.h"

namespace {

// A grid filling a window of its own.
struct GridWindow {
    GridWindow() { (new QVBoxLayout(&window))->addWidget(grid.widget()); }
    QWidget window;
    QtGrid grid{&window};
};

}  // namespace

class TestQtGridFonts : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void everyColumnFitsAgainWhenTheFontChanges_data();
    void everyColumnFitsAgainWhenTheFontChanges();
    void theRowsKeepTheirRoomWhenTheFontChanges_data() { everyColumnFitsAgainWhenTheFontChanges_data(); }
    void theRowsKeepTheirRoomWhenTheFontChanges();

private:
    // The application's font or the window's, scaled, as the table now has it.
    void changeFont(QWidget& window, QTableWidget* table, bool application, double scale);

    QFont m_startFont;
};

void TestQtGridFonts::initTestCase() {
    QVERIFY2(QGuiApplication::platformName() == QStringLiteral("xcb"), "this test runs on an X server");
    m_startFont = QApplication::font();
}

void TestQtGridFonts::cleanup() { QApplication::setFont(m_startFont); }

void TestQtGridFonts::changeFont(QWidget& window, QTableWidget* table, bool application, double scale) {
    QFont changed = application ? QApplication::font() : table->font();
    changed.setPointSizeF(changed.pointSizeF() * scale);
    if (application) QApplication::setFont(changed);
    else window.setFont(changed);
    QApplication::processEvents();
    QCOMPARE(table->font().pointSizeF(), changed.pointSizeF());
}

void TestQtGridFonts::everyColumnFitsAgainWhenTheFontChanges_data() {
    QTest::addColumn<bool>("application");
    QTest::addColumn<double>("scale");
    QTest::newRow("the desktop's font, larger") << true << 1.6;
    QTest::newRow("the desktop's font, smaller") << true << 0.7;
    QTest::newRow("the window's font, larger") << false << 1.6;
}

void TestQtGridFonts::everyColumnFitsAgainWhenTheFontChanges() {
    QFETCH(bool, application);
    QFETCH(double, scale);
    GridWindow shown;
    QWidget& window = shown.window;
    QtGrid& grid = shown.grid;
    window.resize(1500, 400);
    grid.setMaxCols(4);
    grid.setMaxRows(2);
    grid.setBlockText(GridBlock::range(1, 0, 4, 0), "Glass\tSource of the glass\tCode\tDRAGGED");
    grid.setBlockText(GridBlock::all(), "N-LASF44 MELT 2024-Q3 BENCH 12\tMeasured at the bench, 2024 Q3\tF2\tDRAGGED "
                                        "AWAY\r\nF2\tSchott\t\tDRAGGED\r\n");
    grid.setColWidth(3, 20);  // wider than its texts: the program's width holds
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTableWidget* table = grid.widget();
    NarrowColumn(table, 4, 40);
    QVERIFY(grid.userSized(4));
    const auto widths = [table] {
        QList<int> w;
        for (int c = 0; c < 4; ++c) w << table->columnWidth(c);
        return w;
    };
    const QList<int> before = widths();
    // What the user cut short on purpose is not counted.
    const auto cut = [&window] {
        QStringList all = CutTexts(&window);
        all.removeIf([](const QString& line) { return line.contains(QStringLiteral("DRAGGED")); });
        return all;
    };
    QVERIFY2(cut().isEmpty(), qPrintable(cut().join(QLatin1Char('\n'))));

    changeFont(window, table, application, scale);
    if (QTest::currentTestFailed()) return;

    const QList<int> after = widths();
    QVERIFY2(cut().isEmpty(), qPrintable(cut().join(QLatin1Char('\n'))));
    for (int c = 0; c < 3; ++c)
        QVERIFY2(scale > 1 ? after[c] > before[c] : after[c] < before[c],
                 qPrintable(QStringLiteral("column %1: %2 px before, %3 px after").arg(c + 1).arg(before[c]).arg(after[c])));
    QCOMPARE(after[2], grid.pixelsFor(20));
    QCOMPARE(after[3], before[3]);
}

// Rows given room around the text, as the windows give theirs: at 14 pt a
// row of the 9 pt font cut the tails of "g", "y" and "q".
void TestQtGridFonts::theRowsKeepTheirRoomWhenTheFontChanges() {
    QFETCH(bool, application);
    QFETCH(double, scale);
    GridWindow shown;
    QWidget& window = shown.window;
    QtGrid& grid = shown.grid;
    QTableWidget* table = grid.widget();
    const int room = 6;
    table->verticalHeader()->setDefaultSectionSize(table->fontMetrics().height() + room);
    grid.setMaxCols(1);
    grid.setMaxRows(2);
    grid.setBlockText(GridBlock::all(), "Pgyjq glass typed by Ygor\r\nN-BK7\r\n");
    window.resize(600, 300);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    changeFont(window, table, application, scale);
    if (QTest::currentTestFailed()) return;
    for (int r = 0; r < 2; ++r) QCOMPARE(table->rowHeight(r), table->fontMetrics().height() + room);
    const QStringList cut = CutTexts(&window);
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
}

QTEST_MAIN(TestQtGridFonts)
#include "x11_QtGrid.moc"
