#pragma once
// High Scores as a screen reader finds it: a frame named by its title that
// holds, beside its menu bar, the top ten as a table: a column header for
// each of "#", "Name", "Score" and "Level", and a row of four cells for each
// entry, best first. The table is read as the window drew it when it
// opened; its cells have no widget of their own.

#include <vector>

#include <QAccessible>
#include <QAccessibleWidget>

namespace huestack::ui {

class Dropling2;

class HighScoresWindowAccessible final : public QAccessibleWidget {
public:
    explicit HighScoresWindowAccessible(Dropling2* window);

    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;

protected:
    ~HighScoresWindowAccessible() override;

private:
    // The table, made when a reader first asks for it.
    QAccessibleInterface* Table() const;

    mutable QAccessible::Id tableId_ = 0;
};

}  // namespace huestack::ui
