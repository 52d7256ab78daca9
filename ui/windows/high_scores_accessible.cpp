/*
 * Gives assistive tools the high score table as a real table, although neither it nor its cells
 * have a QObject of their own. The window's interface adds one child after its widgets, a table
 * made at the first request; the table then makes an interface for each header and entry cell.
 * These are registered with Qt by hand and kept as ids: the window's interface deletes the table,
 * whose destructor deletes the cells. Text and places are read from the window at each call, while
 * the number of rows stays as it was when the table was made.
 */
#include "ui/windows/high_scores_accessible.h"

#include <QPointer>
#include <QWindow>

#include "ui/windows/high_scores_window.h"

namespace huestack::ui {

namespace {

// Also the stride of the cell list below. Each line's texts and x are indexed up to it, so they
// need at least four items.
constexpr int kColumnCount = 4;

class TableAccessible;

// One cell of the table, or (row -1) the header of a column.
class CellAccessible final : public QAccessibleInterface, public QAccessibleTableCellInterface {
public:
    CellAccessible(Dropling2* window, const TableAccessible* table, int row, int column)
        : window_(window), table_(table), row_(row), column_(column) {}

    bool isValid() const override { return !window_.isNull(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return window_ ? window_->windowHandle() : nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }

    QString text(QAccessible::Text t) const override {
        if (t != QAccessible::Name || !isValid()) return {};
        // The table pads its numbers and names to their columns; a reader
        // says the text alone.
        return Line().texts[static_cast<std::size_t>(column_)].trimmed();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override;
    QAccessible::Role role() const override { return row_ < 0 ? QAccessible::ColumnHeader : QAccessible::Cell; }
    QAccessible::State state() const override {
        QAccessible::State state;
        state.readOnly = true;
        if (!isValid() || !window_->isVisible()) state.invisible = true;
        return state;
    }
    // The cast comes before the pointer turns into void*: with two bases, the cell part lies at
    // another address than the object, and Qt takes the result straight back as the cell
    // interface.
    void* interface_cast(QAccessible::InterfaceType t) override {
        // A header is no cell of a row.
        if (t == QAccessible::TableCellInterface && row_ >= 0) return static_cast<QAccessibleTableCellInterface*>(this);
        return nullptr;
    }

    // --- As a cell of the table ---
    bool isSelected() const override { return false; }
    QList<QAccessibleInterface*> columnHeaderCells() const override;
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return column_; }
    int rowIndex() const override { return row_; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override;

private:
    // Dereferences the window and indexes the entries unchecked, so callers test isValid() first,
    // and the entries must not become fewer than when the table was made.
    const Dropling2::TableLine& Line() const {
        return row_ < 0 ? window_->Header() : window_->Entries()[static_cast<std::size_t>(row_)];
    }

    // The window may go before its cells, hence the QPointer. The table pointer can be plain,
    // because the table deletes its cells in its own destructor.
    QPointer<Dropling2> window_;
    const TableAccessible* table_;
    int row_;
    int column_;
};

class TableAccessible final : public QAccessibleInterface, public QAccessibleTableInterface {
public:
    explicit TableAccessible(Dropling2* window) : window_(window) {
        // The headers first, then the cells row by row: the order the table
        // is read in.
        for (int column = 0; column < kColumnCount; ++column) Register(-1, column);
        const int rows = static_cast<int>(window->Entries().size());
        for (int row = 0; row < rows; ++row) {
            for (int column = 0; column < kColumnCount; ++column) Register(row, column);
        }
    }

    bool isValid() const override { return !window_.isNull(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return window_ ? window_->windowHandle() : nullptr; }
    QAccessibleInterface* childAt(int x, int y) const override {
        for (int i = 0; i < childCount(); ++i) {
            QAccessibleInterface* cell = child(i);
            if (cell != nullptr && cell->rect().contains(x, y)) return cell;
        }
        return nullptr;
    }
    QAccessibleInterface* parent() const override {
        return window_ ? QAccessible::queryAccessibleInterface(window_.data()) : nullptr;
    }
    QAccessibleInterface* child(int index) const override {
        if (index < 0 || index >= childCount()) return nullptr;
        return QAccessible::accessibleInterface(cells_[static_cast<std::size_t>(index)]);
    }
    int childCount() const override { return static_cast<int>(cells_.size()); }
    // Interfaces are handed out as registered, not copied, so comparing pointers is enough.
    int indexOfChild(const QAccessibleInterface* child) const override {
        for (int i = 0; i < childCount(); ++i) {
            if (QAccessible::accessibleInterface(cells_[static_cast<std::size_t>(i)]) == child) return i;
        }
        return -1;
    }

    QString text(QAccessible::Text t) const override {
        if (!isValid()) return {};
        switch (t) {
        case QAccessible::Name: return QStringLiteral("Top ten");
        case QAccessible::Description: {
            const int entries = rowCount();
            if (entries == 0) return QStringLiteral("No entries.");
            return entries == 1 ? QStringLiteral("1 entry.") : QStringLiteral("%1 entries.").arg(entries);
        }
        default: return {};
        }
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        if (!isValid()) return {};
        const QRect table = window_->TableRect();
        // TableRect() is in the window's coordinates; mapping the corner is enough, since the move
        // to the screen keeps the size.
        return QRect(window_->mapToGlobal(table.topLeft()), table.size());
    }
    QAccessible::Role role() const override { return QAccessible::Table; }
    QAccessible::State state() const override {
        QAccessible::State state;
        state.readOnly = true;
        if (!isValid() || !window_->isVisible()) state.invisible = true;
        return state;
    }
    void* interface_cast(QAccessible::InterfaceType t) override {
        return t == QAccessible::TableInterface ? static_cast<QAccessibleTableInterface*>(this) : nullptr;
    }

    // --- As a table ---
    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int row, int column) const override {
        if (row < 0 || row >= rowCount() || column < 0 || column >= kColumnCount) return nullptr;
        // Skips the headers, then whole rows: row 2, column 1 is child 4 + 2 * 4 + 1 = 13.
        return child(kColumnCount + row * kColumnCount + column);
    }
    QAccessibleInterface* HeaderOf(int column) const { return child(column); }
    int selectedCellCount() const override { return 0; }
    QList<QAccessibleInterface*> selectedCells() const override { return {}; }
    QString columnDescription(int column) const override {
        if (!isValid() || column < 0 || column >= kColumnCount) return {};
        return window_->Header().texts[static_cast<std::size_t>(column)];
    }
    QString rowDescription(int) const override { return {}; }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return 0; }
    int columnCount() const override { return kColumnCount; }
    // Ten entries make 44 cells, and 44 / 4 - 1 = 10; with no entries the four headers remain and
    // give 0.
    int rowCount() const override { return static_cast<int>(cells_.size()) / kColumnCount - 1; }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override { return {}; }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int) const override { return false; }
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent*) override {}

protected:
    // Protected, as in Qt's base class: the table is deleted through its id. The cells have ids of
    // their own and would stay registered without this loop.
    ~TableAccessible() override {
        for (const QAccessible::Id id : cells_) QAccessible::deleteAccessibleInterface(id);
    }

private:
    // Registration hands the cell to Qt, which keeps it until its id is deleted. The order of
    // calls sets the child index that cellAt() and HeaderOf() rely on: headers first, then rows,
    // columns from left to right. The cell just stores `this`, as the table is still being built.
    void Register(int row, int column) {
        cells_.push_back(QAccessible::registerAccessibleInterface(
            new CellAccessible(window_.data(), this, row, column)));
    }

    QPointer<Dropling2> window_;
    std::vector<QAccessible::Id> cells_;
};

// Defined here because the conversion to the base class needs the whole TableAccessible. Qt wants
// a pointer that is not const, while the cell keeps a const one.
QAccessibleInterface* CellAccessible::parent() const { return const_cast<TableAccessible*>(table_); }
QAccessibleInterface* CellAccessible::table() const { return const_cast<TableAccessible*>(table_); }

QList<QAccessibleInterface*> CellAccessible::columnHeaderCells() const {
    QAccessibleInterface* header = table_->HeaderOf(column_);
    return header != nullptr ? QList<QAccessibleInterface*>{header} : QList<QAccessibleInterface*>{};
}

QRect CellAccessible::rect() const {
    if (!isValid()) return {};
    const Dropling2::TableLine& line = Line();
    const std::size_t c = static_cast<std::size_t>(column_);
    const int left = line.x[c];
    // A cell reaches to where the next column starts, the last one to the window's edge: with x of
    // 10, 60, 200 and 260 in a window 320 wide, column 1 spans 60 to 200 and column 3 spans 260 to
    // 320.
    const int right = c + 1 < line.x.size() ? line.x[c + 1] : window_->width();
    const QRect table = window_->TableRect();
    // The x values count from the window's left edge, so table.left() is not added. The height
    // comes from the line's own row, not from row_, which is -1 for a header.
    const QPoint topLeft(left, table.top() + line.row * window_->LineHeight());
    return QRect(window_->mapToGlobal(topLeft), QSize(right - left, window_->LineHeight()));
}

}  // namespace

HighScoresWindowAccessible::HighScoresWindowAccessible(Dropling2* window)
    : QAccessibleWidget(window, QAccessible::Window) {}

HighScoresWindowAccessible::~HighScoresWindowAccessible() {
    // Zero means that the table was never asked for.
    if (tableId_ != 0) QAccessible::deleteAccessibleInterface(tableId_);
}

// Later calls return the table made by the first, so its pointer stays comparable in
// indexOfChild(). The cast holds because the constructor takes nothing but a Dropling2.
QAccessibleInterface* HighScoresWindowAccessible::Table() const {
    if (tableId_ == 0) {
        tableId_ = QAccessible::registerAccessibleInterface(
            new TableAccessible(static_cast<Dropling2*>(widget())));
    }
    return QAccessible::accessibleInterface(tableId_);
}

int HighScoresWindowAccessible::childCount() const { return QAccessibleWidget::childCount() + 1; }

// The table's index follows the number of child widgets: with two of them, they are 0 and 1 and
// the table is 2.
QAccessibleInterface* HighScoresWindowAccessible::child(int index) const {
    const int widgets = QAccessibleWidget::childCount();
    if (index == widgets) return Table();
    return QAccessibleWidget::child(index);
}

// Does not make the table: while tableId_ is 0, no interface passed in can be it.
int HighScoresWindowAccessible::indexOfChild(const QAccessibleInterface* child) const {
    if (child != nullptr && tableId_ != 0 && child == QAccessible::accessibleInterface(tableId_)) {
        return QAccessibleWidget::childCount();
    }
    return QAccessibleWidget::indexOfChild(child);
}

}  // namespace huestack::ui
