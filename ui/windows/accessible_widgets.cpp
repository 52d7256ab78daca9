#include "ui/windows/accessible_widgets.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QLabel>

#include "ui/windows/colour_picture.h"
#include "ui/windows/game_for_readers.h"
#include "ui/windows/high_scores_accessible.h"
#include "ui/windows/high_scores_window.h"
#include "ui/windows/key_button.h"
#include "ui/windows/secondary_window.h"
#include "ui/windows/value_label.h"
#include "ui/windows/well_view.h"

namespace huestack::ui {

namespace {

// A window of the game beside the main one: a frame of its own, named by its
// title (which Qt's description of a plain widget would make a filler).
class FrameAccessible final : public QAccessibleWidget {
public:
    explicit FrameAccessible(QWidget* window) : QAccessibleWidget(window, QAccessible::Window) {}
};

// A counter: its caption and its number in one name, and its caption as the
// label that labels it (the caption's buddy is the counter).
class CounterAccessible final : public QAccessibleWidget {
public:
    explicit CounterAccessible(QLabel* counter) : QAccessibleWidget(counter, QAccessible::StaticText) {}

    QString text(QAccessible::Text t) const override {
        if (t != QAccessible::Name) return QAccessibleWidget::text(t);
        const QString number = static_cast<QLabel*>(widget())->text();
        const QString caption = Caption();
        return caption.isEmpty() ? number : caption + QStringLiteral(": ") + number;
    }

private:
    QString Caption() const {
        const QWidget* parent = widget()->parentWidget();
        if (parent == nullptr) return {};
        for (const QLabel* label : parent->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly)) {
            if (label->buddy() == widget()) return label->text().trimmed();
        }
        return {};
    }
};

// The key control that stands beside a well: the one that holds the
// player's keys for it.
KeyButton* KeysOf(const WellView& well) {
    const QWidget* parent = well.parentWidget();
    return parent != nullptr ? parent->findChild<KeyButton*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

WellView* WellOf(const QWidget& keys) {
    const QWidget* parent = keys.parentWidget();
    return parent != nullptr ? parent->findChild<WellView*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

QString PhaseSentence(const GameState& game) { return PhaseWords(PhaseOf(game)) + u'.'; }

// The well: a canvas, described in words, which remembers what the readers
// were last told of it.
class WellAccessible final : public QAccessibleWidget {
public:
    explicit WellAccessible(WellView* well) : QAccessibleWidget(well, QAccessible::Canvas), news_(well->Game()) {}

    QString text(QAccessible::Text t) const override {
        const GameState& game = View().Game();
        switch (t) {
        case QAccessible::Name: return QStringLiteral("Well");
        case QAccessible::Description: return PhaseSentence(game) + u' ' + WellWords(game);
        default: return QAccessibleWidget::text(t);
        }
    }

    void TellWhatChanged() {
        const ReadersNews::Changes changes = news_.Take(View().Game());
        if (!changes.phase && !changes.well) return;
        QWidget* keys = KeysOf(View());
        if (changes.phase && keys != nullptr) {
            QAccessibleEvent named(keys, QAccessible::NameChanged);
            QAccessible::updateAccessibility(&named);
        }
        QAccessibleEvent described(widget(), QAccessible::DescriptionChanged);
        QAccessible::updateAccessibility(&described);
        if (keys != nullptr) {
            QAccessibleEvent keysDescribed(keys, QAccessible::DescriptionChanged);
            QAccessible::updateAccessibility(&keysDescribed);
        }
    }

private:
    const WellView& View() const { return *static_cast<const WellView*>(widget()); }

    ReadersNews news_;
};

// Command1, which has the keyboard while the game is played: named by the
// phase of the game, described by the well, and controlling the well. It is
// no button a reader should offer to press: a press does nothing.
class KeysAccessible final : public QAccessibleWidget {
public:
    explicit KeysAccessible(QWidget* keys) : QAccessibleWidget(keys, QAccessible::Grouping) {}

    QString text(QAccessible::Text t) const override {
        const WellView* well = WellOf(*widget());
        if (well == nullptr) return t == QAccessible::Name ? QStringLiteral("Game") : QString();
        const GameState& game = well->Game();
        switch (t) {
        case QAccessible::Name: return PhaseWords(PhaseOf(game));
        case QAccessible::Description: {
            QString words = WellWords(game);
            const GamePhase phase = PhaseOf(game);
            if (phase == GamePhase::NoGame || phase == GamePhase::Over) {
                words += QStringLiteral(" New Game (Alt+N) starts a game; How to Play, in Help (Alt+H), "
                                        "tells the keys.");
            }
            return words;
        }
        default: return {};
        }
    }

    QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(
        QAccessible::Relation match) const override {
        QList<QPair<QAccessibleInterface*, QAccessible::Relation>> found = QAccessibleWidget::relations(match);
        // (The relation is the well's to the key control: controlled by it.)
        if ((match & QAccessible::Controlled) != 0) {
            if (WellView* well = WellOf(*widget())) {
                if (QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(well)) {
                    found.append({iface, QAccessible::Controlled});
                }
            }
        }
        return found;
    }
};

// The picture of the six block colours.
class PictureAccessible final : public QAccessibleWidget {
public:
    explicit PictureAccessible(QWidget* picture) : QAccessibleWidget(picture, QAccessible::Graphic) {}

    QString text(QAccessible::Text t) const override {
        switch (t) {
        case QAccessible::Name: return QStringLiteral("Block colours");
        case QAccessible::Description:
            return QStringLiteral("The six colours of the blocks, in three rows: red and yellow, blue and "
                                  "white, green and black.");
        default: return {};
        }
    }
};

QAccessibleInterface* GameWidgetInterface(const QString& /*className*/, QObject* object) {
    // Qt asks with the object's own class first, so the most derived of
    // these wins.
    if (auto* window = qobject_cast<Dropling2*>(object)) return new HighScoresWindowAccessible(window);
    if (auto* window = qobject_cast<SecondaryWindow*>(object)) return new FrameAccessible(window);
    if (auto* well = qobject_cast<WellView*>(object)) return new WellAccessible(well);
    if (auto* counter = qobject_cast<ValueLabel*>(object)) return new CounterAccessible(counter);
    if (auto* keys = qobject_cast<KeyButton*>(object)) return new KeysAccessible(keys);
    if (auto* picture = qobject_cast<ColourPicture*>(object)) return new PictureAccessible(picture);
    return nullptr;
}

}  // namespace

void DescribeGameWidgetsToReaders() {
    static const bool installed = [] {
        QAccessible::installFactory(&GameWidgetInterface);
        return true;
    }();
    (void)installed;
}

void TellReadersOfWell(WellView& well) {
    // With no reader listening, nothing is worked out at all: this runs
    // after every tick of a fast demo.
    if (!QAccessible::isActive()) return;
    if (auto* iface = dynamic_cast<WellAccessible*>(QAccessible::queryAccessibleInterface(&well))) {
        iface->TellWhatChanged();
    }
}

}  // namespace huestack::ui
