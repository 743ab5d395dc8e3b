/*
 * Binds a GridStore to a QTableWidget in both directions. The store's change notices
 * (cellsChanged, shapeChanged, columnChanged, columnWidthChanged, redrawChanged) copy texts,
 * flags, colours and headings into table items. Qt signals and an event filter turn the user's
 * clicks, keys, pastes and edits back into the store's callbacks, in 1-based grid positions where
 * 0 means a heading. Each column's width comes from its ColumnFit: the program's least width in
 * characters, a dragged width, and a cache of measured text widths. Changes mark columns stale,
 * and fitStale fits them only while redraw is on; m_applyingWidths keeps the grid's own resizes
 * from being taken for the user's.
 */
#include "platform/qt/QtGrid.h"

#include <QApplication>
#include <QClipboard>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QStyle>
#include <QStyledItemDelegate>
#include <algorithm>
#include <cmath>

#include "platform/qt/QtColour.h"
#include "platform/qt/QtText.h"

namespace {

// Used both ways: at an average character width of 7, pixelsFor(10) is 70 + 8 = 78, and
// charsFor(78) is (78 - 8) / 7 = 10.
constexpr int kCellPadding = 8;  // pixels a column adds to its characters
// fitColumn caps the width taken from the texts at this many average characters, but never below
// the column's least width.
constexpr int kFitLimitChars = 45;  // the widest a column grows to fit its texts

// Only Shift, Ctrl and Alt map to the store's flag bits; any other modifier adds nothing.
int shiftFlags(Qt::KeyboardModifiers m) {
    int s = 0;
    if (m & Qt::ShiftModifier) s |= kShiftFlag;
    if (m & Qt::ControlModifier) s |= kCtrlFlag;
    if (m & Qt::AltModifier) s |= kAltFlag;
    return s;
}

// The platform's virtual key code of a Qt key; 0 for keys without one.
int virtualKey(int key) {
    // Qt's codes for A to Z and 0 to 9 are their uppercase ASCII codes, so they pass through
    // unchanged.
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9)) return key;
    // Qt's F1 to F12 codes run consecutively, so the offset is kept: Key_F3 gives 112 + 2 = 114.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12) return 112 + (key - Qt::Key_F1);
    switch (key) {
        case Qt::Key_Backspace: return 8;
        case Qt::Key_Tab: return 9;
        case Qt::Key_Return:
        case Qt::Key_Enter: return kKeyReturn;
        case Qt::Key_Shift: return kKeyShift;
        case Qt::Key_Control: return kKeyControl;
        case Qt::Key_Alt: return 18;
        case Qt::Key_Escape: return 27;
        case Qt::Key_Space: return 32;
        case Qt::Key_PageUp: return 33;
        case Qt::Key_PageDown: return 34;
        case Qt::Key_End: return 35;
        case Qt::Key_Home: return 36;
        case Qt::Key_Left: return 37;
        case Qt::Key_Up: return 38;
        case Qt::Key_Right: return 39;
        case Qt::Key_Down: return 40;
        case Qt::Key_Insert: return 45;
        case Qt::Key_Delete: return 46;
        default: return 0;
    }
}

// Buttons other than left, right and middle give 0.
int mouseButton(Qt::MouseButton b) {
    switch (b) {
        case Qt::LeftButton: return kMouseLeft;
        case Qt::RightButton: return kMouseRight;
        case Qt::MiddleButton: return kMouseMiddle;
        default: return 0;
    }
}

// An explicit alignment wins. Default right-aligns Number and Integer kinds and left-aligns the
// rest. Every case is centred vertically, and Centre also centres horizontally.
Qt::Alignment alignmentOf(const CellType& t) {
    const bool number = t.kind == CellKind::Number || t.kind == CellKind::Integer;
    switch (t.align) {
        case CellAlign::Left: return Qt::AlignLeft | Qt::AlignVCenter;
        case CellAlign::Centre: return Qt::AlignCenter;
        case CellAlign::Right: return Qt::AlignRight | Qt::AlignVCenter;
        case CellAlign::Default: break;
    }
    return (number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
}

}  // namespace

// The editor of a cell: a line edit whose text goes back through the store,
// which checks it against the cell's type and raises the change.
class QtGrid::Delegate : public QStyledItemDelegate {
public:
    Delegate(QtGrid& grid, QObject* parent) : QStyledItemDelegate(parent), m_grid(grid) {}

    // Returning nullptr for a cell the store calls not editable means the view opens no editor,
    // whatever the item's flags say. The model's 0-based row and column become 1-based.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override {
        if (!m_grid.editable(index.column() + 1, index.row() + 1)) return nullptr;
        auto* edit = new QLineEdit(parent);
        edit->setFrame(false);
        edit->setAlignment(alignmentOf(m_grid.cellType(index.column() + 1, index.row() + 1)));
        return edit;
    }
    // The edit role of a QTableWidgetItem holds the same text refreshCell set, so the editor opens
    // on the shown text.
    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        if (auto* edit = qobject_cast<QLineEdit*>(editor)) edit->setText(index.data(Qt::EditRole).toString());
    }
    // The model is not written: the text goes to commitEdit, so the item changes only through the
    // store's notice or through the refresh after a refusal.
    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override {
        if (auto* edit = qobject_cast<QLineEdit*>(editor)) m_grid.commitEdit(index.column() + 1, index.row() + 1, edit->text());
    }

private:
    QtGrid& m_grid;
};

// Mouse presses on the cells and headings, and the keys of the table.
class QtGrid::Filter : public QObject {
public:
    Filter(QtGrid& grid, QObject* parent) : QObject(parent), m_grid(grid) {}

    // Installed on the table, its viewport and both header viewports; watched tells which one sent
    // the event. It returns false except for a paste, so the table still handles everything else.
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Only the column headings' viewport counts. m_headingPressed lets userResized tell a drag
        // on the headings from other resizes.
        const bool onHeadings = m_grid.m_table && watched == m_grid.m_table->horizontalHeader()->viewport();
        switch (event->type()) {
            case QEvent::MouseButtonPress:
                if (onHeadings) m_grid.m_headingPressed = true;
                if (auto* w = qobject_cast<QWidget*>(watched)) m_grid.raiseMouse(w, static_cast<QMouseEvent*>(event));
                break;
            case QEvent::MouseButtonDblClick:  // on a heading's edge: the column fitted to its texts
                // The release of the first click has already cleared the flag, so it is set again
                // here so the resize from the double click counts as the user's.
                if (onHeadings) m_grid.m_headingPressed = true;
                break;
            case QEvent::MouseButtonRelease:
                if (onHeadings) m_grid.m_headingPressed = false;
                break;
            case QEvent::KeyPress: {
                auto* key = static_cast<QKeyEvent*>(event);
                // Returning true stops the table from also receiving Ctrl+V, for example as a key
                // press that opens an editor.
                if (watched == m_grid.m_table && key->matches(QKeySequence::Paste)) {
                    m_grid.pasteClipboard();
                    return true;
                }
                // Keys are raised only when the table itself is watched, so a key seen through a
                // viewport's filter is not raised a second time.
                if (watched == m_grid.m_table) m_grid.raiseKey(key, true);
                break;
            }
            case QEvent::KeyRelease:
                if (watched == m_grid.m_table) m_grid.raiseKey(static_cast<QKeyEvent*>(event), false);
                break;
            // The table's font is the new one by now, and so is its headings'.
            case QEvent::FontChange:
                if (watched == m_grid.m_table) m_grid.fontChanged();
                break;
            default: break;
        }
        return false;
    }

private:
    QtGrid& m_grid;
};

// The table belongs to parent. With no parent, the destructor deletes the table itself.
QtGrid::QtGrid(QWidget* parent) : m_table(new QTableWidget(parent)) {
    m_table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_table->setSelectionBehavior(QAbstractItemView::SelectItems);
    m_table->setDragDropMode(QAbstractItemView::NoDragDrop);
    m_table->setSortingEnabled(false);
    m_table->setWordWrap(false);
    // AnyKeyPressed opens the editor on typing, so the first key typed starts the new text.
    m_table->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                             QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    // The delegate and filter are children of the table, so they go with it if the window deletes
    // the table first.
    m_delegate = new Delegate(*this, m_table);
    m_table->setItemDelegate(m_delegate);
    m_filter = new Filter(*this, m_table);
    m_table->installEventFilter(m_filter);
    // Mouse presses on cells reach the viewport, not the table, and presses on headings reach the
    // header viewports, so each needs the filter.
    m_table->viewport()->installEventFilter(m_filter);
    m_table->horizontalHeader()->viewport()->installEventFilter(m_filter);
    m_table->verticalHeader()->viewport()->installEventFilter(m_filter);

    // A selected column keeps its heading's weight, so the heading still fits.
    m_table->horizontalHeader()->setHighlightSections(false);
    m_table->verticalHeader()->setHighlightSections(false);

    QTableWidget* t = m_table;
    // Qt gives a 0-based row and column, and the callbacks take a 1-based column and row. The
    // connections are kept because the lambdas capture this, and a parented table can outlive the
    // grid.
    m_connections.push_back(QObject::connect(t, &QTableWidget::cellClicked, t, [this](int r, int c) {
        if (m_events.clicked) m_events.clicked(c + 1, r + 1);
    }));
    m_connections.push_back(QObject::connect(t, &QTableWidget::cellDoubleClicked, t, [this](int r, int c) {
        if (m_events.doubleClicked) m_events.doubleClicked(c + 1, r + 1);
    }));
    // A click on a column heading is reported as row 0, and one on a row heading as column 0.
    m_connections.push_back(QObject::connect(t->horizontalHeader(), &QHeaderView::sectionClicked, t, [this](int c) {
        if (m_events.clicked) m_events.clicked(c + 1, 0);
    }));
    m_connections.push_back(QObject::connect(t->verticalHeader(), &QHeaderView::sectionClicked, t, [this](int r) {
        if (m_events.clicked) m_events.clicked(0, r + 1);
    }));
    // Every section resize reaches userResized, which itself drops the grid's own resizes and
    // those the user did not drag.
    m_connections.push_back(QObject::connect(t->horizontalHeader(), &QHeaderView::sectionResized, t,
                                             [this](int c, int, int size) { userResized(c + 1, size); }));
    // The line height the default rows were sized for, which fontChanged compares with the new
    // font's.
    m_rowLine = t->fontMetrics().height();
    shapeChanged();
    // Starting at 0 lets columnChanged set the row headings' visibility from column 0's hidden
    // state.
    for (int c = 0; c <= maxCols(); ++c) columnChanged(c);
}

// The connections are cut first so no signal reaches a destroyed grid. The delegate is unset
// before it is deleted so the table holds no pointer to it. The table is deleted only when no
// parent owns it.
QtGrid::~QtGrid() {
    for (const auto& c : m_connections) QObject::disconnect(c);
    if (m_table) {
        m_table->removeEventFilter(m_filter);
        m_table->viewport()->removeEventFilter(m_filter);
        m_table->horizontalHeader()->viewport()->removeEventFilter(m_filter);
        m_table->verticalHeader()->viewport()->removeEventFilter(m_filter);
        m_table->setItemDelegate(nullptr);
        delete m_delegate;
        delete m_filter;
        if (!m_table->parent()) delete m_table;
    }
}

void QtGrid::setSelectRows(bool rows) {
    if (!m_table) return;
    m_table->setSelectionBehavior(rows ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
}

// Uses the table's average character width, at least 1 pixel; with the table gone it assumes 8.
int QtGrid::pixelsFor(double chars) const {
    const int avg = m_table ? std::max(1, m_table->fontMetrics().averageCharWidth()) : 8;
    return static_cast<int>(std::lround(chars * avg)) + kCellPadding;
}

double QtGrid::charsFor(int pixels) const {
    const int avg = m_table ? std::max(1, m_table->fontMetrics().averageCharWidth()) : 8;
    // Widths at or below the padding give 0 characters.
    return std::max(0, pixels - kCellPadding) / static_cast<double>(avg);
}

// Gives 0 for column 0, for columns out of range, and when the table is gone. The cache is mutable
// so this const query can fill it.
int QtGrid::contentsWidth(int col) const {
    if (!m_table || col < 1 || col > maxCols() || col >= static_cast<int>(m_fits.size())) return 0;
    // A new table font makes every cached width wrong, so all columns' caches are cleared, not
    // only this one's.
    if (m_table->font() != m_measuredFont) {
        for (ColumnFit& fit : m_fits) fit.textWidths.clear();
        m_measuredFont = m_table->font();
    }
    // Shaping is what a fit costs: each distinct text of a column is shaped
    // once, so a source shared by thousands of rows is shaped once and a
    // refill shapes only the texts it has not shown before.
    QHash<QString, int>& known = m_fits[static_cast<std::size_t>(col)].textWidths;
    const QFontMetricsF metrics(m_measuredFont);
    const int rows = m_table->rowCount();
    int widest = 0;
    for (int r = 0; r < rows; ++r) {
        const QTableWidgetItem* item = m_table->item(r, col - 1);
        if (!item) continue;
        const QString text = item->text();
        auto at = known.constFind(text);
        // To the fraction of a pixel: a text a fraction wider than its cell is elided.
        if (at == known.constEnd())
            at = known.insert(text, text.isEmpty() ? 0 : static_cast<int>(std::ceil(metrics.horizontalAdvance(text))));
        widest = std::max(widest, *at);
    }
    // The texts the column no longer holds are let go.
    if (known.size() > static_cast<qsizetype>(rows) + 64) {
        // Pruning starts only past rows + 64 entries: with 100 rows and 165 cached texts, the
        // cache is rebuilt from the 100 cells' texts, reusing widths already measured.
        QHash<QString, int> held;
        for (int r = 0; r < rows; ++r)
            if (const QTableWidgetItem* item = m_table->item(r, col - 1)) {
                const QString text = item->text();
                held.insert(text, known.value(text));
            }
        known.swap(held);
    }
    // The heading's size hint counts too, so a column whose cells are all empty still fits its
    // heading.
    const int heading = m_table->horizontalHeader()->sectionSizeHint(col - 1);
    return std::max(heading, widest > 0 ? widest + cellMargin() : 0);
}

// Column 0 and columns past the fits are never user-sized.
bool QtGrid::userSized(int col) const {
    return col >= 1 && col < static_cast<int>(m_fits.size()) && m_fits[static_cast<std::size_t>(col)].userPixels >= 0;
}

// Every column is marked stale, so turning widening off also shrinks fitted columns back to their
// least widths.
void QtGrid::setWidensToTexts(bool widens) {
    m_widensToTexts = widens;
    for (ColumnFit& fit : m_fits) fit.stale = true;
    fitStale();
}

void QtGrid::refreshCell(int col, int row) {
    // A new item is made whole before the table takes it: each change of an
    // item the table holds is one more notice to its views.
    QTableWidgetItem* item = m_table->item(row - 1, col - 1);
    const bool fresh = !item;
    if (fresh) item = new QTableWidgetItem;
    const CellType type = cellType(col, row);
    item->setText(ToQString(text(col, row)));
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (editable(col, row)) flags |= Qt::ItemIsEditable;
    item->setFlags(flags);
    item->setTextAlignment(alignmentOf(type));
    // ToQColor can give an invalid colour; an empty brush then leaves the table's own palette
    // colours showing.
    const QColor back = ToQColor(backColour(col, row), m_table->palette());
    const QColor fore = ToQColor(foreColour(col, row), m_table->palette());
    item->setBackground(back.isValid() ? QBrush(back) : QBrush());
    item->setForeground(fore.isValid() ? QBrush(fore) : QBrush());
    if (fresh) m_table->setItem(row - 1, col - 1, item);
}

// Row 0 sets the column headings and column 0 the row headings; the corner (0, 0) sets nothing.
void QtGrid::refreshHeading(int col, int row) {
    if (row == 0 && col >= 1) {
        const std::string t = text(col, 0);
        // take hands the item over to the caller, so it is deleted here.
        if (t.empty()) delete m_table->takeHorizontalHeaderItem(col - 1);  // the section's number
        else m_table->setHorizontalHeaderItem(col - 1, new QTableWidgetItem(ToQString(t)));
    } else if (col == 0 && row >= 1) {
        const std::string t = text(0, row);
        if (t.empty()) delete m_table->takeVerticalHeaderItem(row - 1);
        else m_table->setVerticalHeaderItem(row - 1, new QTableWidgetItem(ToQString(t)));
    }
}

// Adds one pixel to the style's focus-frame margin on each side, plus one for the grid line when
// it shows.
int QtGrid::cellMargin() const {
    // The delegate's text margins either side, and the grid line.
    const int margin = m_table->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, m_table) + 1;
    return 2 * margin + (m_table->showGrid() ? 1 : 0);
}

// Column 0 is skipped. While redraw is off, stale flags stay set, so redrawChanged fits them
// later.
void QtGrid::fitStale() {
    if (!m_table || !redraw()) return;
    for (int c = 1; c < static_cast<int>(m_fits.size()); ++c)
        if (m_fits[static_cast<std::size_t>(c)].stale) fitColumn(c);
}

void QtGrid::fitColumn(int col) {
    ColumnFit& fit = m_fits[static_cast<std::size_t>(col)];
    // It returns before stale is cleared, so a hidden column stays stale until it is fitted.
    if (colHidden(col)) return;  // fitted when it shows
    int width = fit.userPixels;
    if (width < 0) {
        width = pixelsFor(fit.leastChars);
        if (m_widensToTexts) {
            const int average = std::max(1, m_table->fontMetrics().averageCharWidth());
            // With a least width of 60 pixels and an average width of 7, the limit is max(60, 315)
            // = 315. Texts 500 wide give 315, and texts 40 wide give 60.
            const int limit = std::max(width, kFitLimitChars * average);
            width = std::max(width, std::min(contentsWidth(col), limit));
        }
    }
    fit.stale = false;
    // stale is cleared before this check, so a column already at its width is not fitted again.
    if (m_table->columnWidth(col - 1) == width) return;
    // The flag makes the sectionResized this emits return early in userResized.
    m_applyingWidths = true;
    m_table->setColumnWidth(col - 1, width);
    m_applyingWidths = false;
}

// True for a Stretch section, or with stretchLastSection for the last visible section in visual
// order, which need not be the highest logical column.
bool QtGrid::stretched(int col) const {
    const QHeaderView* top = m_table->horizontalHeader();
    if (top->sectionResizeMode(col - 1) == QHeaderView::Stretch) return true;
    if (!top->stretchLastSection()) return false;
    for (int v = top->count() - 1; v >= 0; --v) {
        const int logical = top->logicalIndex(v);
        if (!top->isSectionHidden(logical)) return logical == col - 1;
    }
    return false;
}

// Any resize not made by the grid is noted in the store in characters. Only one made while a
// heading is pressed, and not by stretching, is kept as the user's width.
void QtGrid::userResized(int col, int pixels) {
    if (m_applyingWidths || col < 1 || col >= static_cast<int>(m_fits.size())) return;
    noteColWidth(col, charsFor(pixels));
    // Only a drag on the headings is the user's; the table stretching its
    // last column to its edge is not.
    if (m_headingPressed && !stretched(col)) m_fits[static_cast<std::size_t>(col)].userPixels = pixels;
}

// The range is inclusive and may take in row 0 or column 0, which go to the headings.
void QtGrid::cellsChanged(int col, int row, int col2, int row2) {
    if (!m_table) return;
    for (int r = row; r <= row2; ++r)
        for (int c = col; c <= col2; ++c) {
            if (r == 0 || c == 0) refreshHeading(c, r);
            else refreshCell(c, r);
        }
    if (m_widensToTexts)
        for (int c = std::max(col, 1); c <= col2 && c < static_cast<int>(m_fits.size()); ++c)
            m_fits[static_cast<std::size_t>(c)].stale = true;
    fitStale();
}

// Columns that already existed keep their fits, including dragged widths. New ones start from the
// store's width with no dragged width, and only cells without an item are filled.
void QtGrid::shapeChanged() {
    if (!m_table) return;
    const int oldCols = m_table->columnCount();
    m_table->setRowCount(maxRows());
    m_table->setColumnCount(maxCols());
    m_fits.resize(static_cast<std::size_t>(maxCols()) + 1);
    for (int c = oldCols + 1; c <= maxCols(); ++c) m_fits[static_cast<std::size_t>(c)] = {colWidth(c), -1, true, {}};
    for (int r = 1; r <= maxRows(); ++r)
        for (int c = 1; c <= maxCols(); ++c)
            if (!m_table->item(r - 1, c - 1)) refreshCell(c, r);
    for (int c = 1; c <= maxCols(); ++c) refreshHeading(c, 0);
    for (int r = 1; r <= maxRows(); ++r) refreshHeading(0, r);
    // Hiding a section emits sectionResized, which must not count as a drag.
    m_applyingWidths = true;
    for (int c = oldCols + 1; c <= maxCols(); ++c) m_table->setColumnHidden(c - 1, colHidden(c));
    m_applyingWidths = false;
    if (m_widensToTexts)
        for (ColumnFit& fit : m_fits) fit.stale = true;
    fitStale();
}

// Column 0 shows or hides the row headings; columns past maxCols are ignored.
void QtGrid::columnChanged(int col) {
    if (!m_table) return;
    if (col == 0) {
        m_table->verticalHeader()->setVisible(!colHidden(0));
        return;
    }
    if (col > maxCols()) return;
    m_applyingWidths = true;
    m_table->setColumnHidden(col - 1, colHidden(col));
    m_applyingWidths = false;
    m_fits[static_cast<std::size_t>(col)].stale = true;
    fitStale();
}

// A width the program sets drops any dragged width. Column 0, out-of-range columns and a gone
// table go to columnChanged instead.
void QtGrid::columnWidthChanged(int col) {
    if (!m_table || col < 1 || col > maxCols()) {
        columnChanged(col);
        return;
    }
    ColumnFit& fit = m_fits[static_cast<std::size_t>(col)];
    fit.leastChars = colWidth(col);
    fit.userPixels = -1;
    fit.stale = true;
    // Without texts to measure the width is known at once.
    if (!m_widensToTexts) fitColumn(col);
    else fitStale();
}

void QtGrid::fontChanged() {
    // The desktop's font or scale, or the window's: every width measured or
    // given in characters is the old font's. A width the user dragged stays.
    for (ColumnFit& fit : m_fits) {
        fit.textWidths.clear();
        fit.stale = true;
    }
    m_measuredFont = m_table->font();
    // The rows keep the room the window gave them around the line: a row of
    // the old font's height would cut the tops and tails of the new letters.
    const int line = m_table->fontMetrics().height();
    QHeaderView* side = m_table->verticalHeader();
    // The rows keep the same room around the line: a default of 30 with the line going from 16 to
    // 20 becomes 34.
    if (line != m_rowLine) side->setDefaultSectionSize(std::max(1, side->defaultSectionSize() + line - m_rowLine));
    m_rowLine = line;
    fitStale();
}

void QtGrid::redrawChanged() {
    if (!m_table) return;
    // Painting follows redraw, and turning it back on fits the columns that went stale meanwhile.
    m_table->setUpdatesEnabled(redraw());
    fitStale();
}

void QtGrid::gridColourChanged() {
    if (!m_table) return;
    QPalette pal = m_table->palette();
    const QColor c = ToQColor(gridBackColour(), pal);
    // With no valid grid colour, the cells take the application palette's base colour again.
    pal.setColor(QPalette::Base, c.isValid() ? c : QApplication::palette(m_table).color(QPalette::Base));
    m_table->setPalette(pal);
}

void QtGrid::commitEdit(int col, int row, const QString& typed) {
    if (!userEdit(col, row, FromQString(typed))) refreshCell(col, row);  // refused: the old text again
}

// Out-of-range cells are ignored. NoUpdate moves the current cell without changing the selection.
void QtGrid::setActiveCell(int col, int row) {
    if (!m_table || col < 1 || row < 1 || col > maxCols() || row > maxRows()) return;
    const QModelIndex index = m_table->model()->index(row - 1, col - 1);
    m_table->selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    m_table->scrollTo(index);
}

int QtGrid::activeCol() const {
    if (!m_table) return 0;
    const QModelIndex i = m_table->currentIndex();
    // With no current cell this gives 0, as activeCol does.
    return i.isValid() ? i.column() + 1 : 0;
}

int QtGrid::activeRow() const {
    if (!m_table) return 0;
    const QModelIndex i = m_table->currentIndex();
    return i.isValid() ? i.row() + 1 : 0;
}

// Each range gives its rows 1-based; columns are not reported. With 10 rows, rows 0 to 9 give {-1,
// -1}, and rows 2 to 4 give {3, 5}. A table of one row never gives {-1, -1}.
std::vector<RowSpan> QtGrid::selectedBlocks() const {
    std::vector<RowSpan> blocks;
    if (!m_table) return blocks;
    const int rows = m_table->rowCount();
    for (const QItemSelectionRange& range : m_table->selectionModel()->selection()) {
        if (!range.isValid()) continue;
        if (rows > 1 && range.top() == 0 && range.bottom() == rows - 1) blocks.push_back({-1, -1});
        else blocks.push_back({range.top() + 1, range.bottom() + 1});
    }
    return blocks;
}

std::optional<RowSpan> QtGrid::selectedBlock() const {
    const auto blocks = selectedBlocks();
    if (blocks.empty()) return std::nullopt;
    // The last of the ranges the selection model lists.
    return blocks.back();
}

void QtGrid::clearSelection() {
    if (m_table) m_table->clearSelection();
}

// x and y are in the table widget's pixels, as raiseMouse reports them. The corner is (0, 0),
// headings have a 0 row or column, and a point on neither headings nor cells gives nothing.
std::optional<GridCell> QtGrid::cellAt(int x, int y) const {
    if (!m_table) return std::nullopt;
    const QPoint p(x, y);
    QHeaderView* top = m_table->horizontalHeader();
    QHeaderView* side = m_table->verticalHeader();
    const QRect vp = m_table->viewport()->geometry();
    const bool inTop = top->isVisible() && top->geometry().contains(p);
    const bool inSide = side->isVisible() && side->geometry().contains(p);
    // The corner is left of the row headings' right edge and above the column headings' bottom
    // edge, when both show.
    const bool inCorner = top->isVisible() && side->isVisible() && y < top->geometry().bottom() + 1 &&
                          x < side->geometry().right() + 1 && y >= 0 && x >= 0;
    if (inCorner && !inTop && !inSide) return GridCell{0, 0};
    if (inTop) {
        const int c = top->logicalIndexAt(x - top->x());
        if (c < 0) return std::nullopt;
        return GridCell{c + 1, 0};
    }
    if (inSide) {
        const int r = side->logicalIndexAt(y - side->y());
        if (r < 0) return std::nullopt;
        return GridCell{0, r + 1};
    }
    // Points outside the viewport, such as on the scroll bars, give nothing.
    if (!vp.contains(p)) return std::nullopt;
    const int r = m_table->rowAt(y - vp.y());
    const int c = m_table->columnAt(x - vp.x());
    if (r < 0 || c < 0) return std::nullopt;
    return GridCell{c + 1, r + 1};
}

void QtGrid::pasteClipboard() {
    // A disabled table takes no paste. With no current cell, the paste starts at column 1, row 1.
    if (!m_table || !m_table->isEnabled()) return;
    const QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard) return;
    pasteText(std::max(activeCol(), 1), std::max(activeRow(), 1), FromQString(clipboard->text()));
}

void QtGrid::setEnabled(bool enabled) {
    if (m_table) m_table->setEnabled(enabled);
}

void QtGrid::setVisible(bool visible) {
    if (m_table) m_table->setVisible(visible);
}

void QtGrid::raiseMouse(QWidget* from, QMouseEvent* event) {
    // The press arrives in the viewport's or a header's own pixels and is mapped to the table's,
    // the same pixels cellAt takes.
    const QPoint p = from->mapTo(m_table, event->position().toPoint());
    const int shift = shiftFlags(event->modifiers());
    // mouseDown is raised for every press; a right press also raises rightClicked when it is on a
    // cell or heading.
    if (m_events.mouseDown) m_events.mouseDown(mouseButton(event->button()), shift, p.x(), p.y());
    if (event->button() == Qt::RightButton && m_events.rightClicked)
        if (const auto cell = cellAt(p.x(), p.y())) m_events.rightClicked(cell->col, cell->row);
}

void QtGrid::raiseKey(QKeyEvent* event, bool down) {
    // Auto-repeat releases are dropped, so a held key raises several keyDowns and one keyUp.
    if (event->isAutoRepeat() && !down) return;
    // Keys with no code are still raised, as key 0.
    const int key = virtualKey(event->key());
    const int shift = shiftFlags(event->modifiers());
    if (down && m_events.keyDown) m_events.keyDown(key, shift);
    if (!down && m_events.keyUp) m_events.keyUp(key, shift);
}
