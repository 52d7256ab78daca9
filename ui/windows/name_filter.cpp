#include "ui/windows/name_filter.h"

#include <QBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QStringList>

#include <vector>

#include "scores/ansi_code_page.h"
#include "scores/high_score_record.h"

namespace huestack::ui {

namespace {

// The most refused characters the hint names; the rest it marks "…".
constexpr qsizetype kMostNamed = 10;

// The characters of `text` in turn, a surrogate pair as one, with the index
// in `text` just past each.
template <typename Each>
void ForEachCharacter(const QString& text, Each each) {
    for (qsizetype i = 0; i < text.size();) {
        char32_t c = text[i].unicode();
        qsizetype next = i + 1;
        if (QChar::isHighSurrogate(c) && next < text.size() && text[next].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text[i], text[next]);
            ++next;
        }
        each(c, i, next);
        i = next;
    }
}

QString Hint(const QStringList& leftOut, bool cut) {
    QStringList lines;
    if (!leftOut.isEmpty()) {
        QStringList named = leftOut.mid(0, kMostNamed);
        if (leftOut.size() > kMostNamed) named << QStringLiteral("…");
        lines << QStringLiteral("Left out, as the high-score table cannot hold them: %1")
                     .arg(named.join(QStringLiteral(" ")));
    }
    if (cut) {
        lines << QStringLiteral("The high-score table holds %1 characters of a name.").arg(kPlayerNameLength);
    }
    return lines.join(u'\n');
}

// The line under the field. It names every character refused since the
// box opened, so that a letter typed in the middle of a name is still named
// once the player has typed on.
class NameHint final : public QLabel {
public:
    NameHint(QLineEdit& field, QWidget& box) : QLabel(&box), field_(field) {
        setObjectName(QStringLiteral("storableNameHint"));
        setTextFormat(Qt::PlainText);
        setWordWrap(true);
        hide();
    }

    void Tell(const QStringList& leftOut, bool cut) {
        for (const QString& shown : leftOut) {
            if (!named_.contains(shown)) named_ << shown;
        }
        cut_ = cut_ || cut;
        setText(Hint(named_, cut_));
        // A screen reader reads it with the field.
        field_.setAccessibleDescription(text());
        show();
    }

private:
    QLineEdit& field_;
    QStringList named_;
    bool cut_ = false;
};

}  // namespace

QString ShownRefused(char32_t character) {
    const QString text = QString::fromUcs4(&character, 1);
    switch (QChar::category(character)) {
        case QChar::Mark_NonSpacing:
        case QChar::Mark_SpacingCombining:
        case QChar::Mark_Enclosing:
            return QStringLiteral("\u25CC") + text;
        case QChar::Other_Control:
        case QChar::Other_Format:
        case QChar::Other_Surrogate:
        case QChar::Other_PrivateUse:
        case QChar::Other_NotAssigned:
        case QChar::Separator_Line:
        case QChar::Separator_Paragraph:
        case QChar::Separator_Space:
            return QStringLiteral("U+%1").arg(static_cast<uint>(character), 4, 16, QChar(u'0')).toUpper();
        default:
            return text;
    }
}

StorableNameValidator::StorableNameValidator(Told told, QObject* parent)
    : QValidator(parent), told_(std::move(told)) {}

QValidator::State StorableNameValidator::validate(QString& input, int& pos) const {
    QString kept;
    qsizetype keptCursor = -1;
    QStringList leftOut;
    const auto refuse = [&leftOut](char32_t c) {
        const QString shown = ShownRefused(c);
        if (!leftOut.contains(shown)) leftOut << shown;
    };
    // A letter and the combining accents after it are one cluster. Composed,
    // a cluster the code page has one letter for is kept as that letter
    // (the player typed "e" and an acute accent: "é"). Otherwise the letter
    // is kept or refused by itself, and the accents are refused: the "o"
    // the player saw stays when the dot below it cannot.
    std::vector<char32_t> cluster;
    const auto flush = [&] {
        if (cluster.empty()) return;
        const QString composed =
            QString::fromUcs4(cluster.data(), static_cast<qsizetype>(cluster.size()))
                .normalized(QString::NormalizationForm_C);
        if (composed.size() == 1 && StorableInName(composed[0].unicode())) {
            kept += composed;
        } else {
            for (std::size_t k = 0; k < cluster.size(); ++k) {
                const char32_t c = cluster[k];
                if (k == 0 && StorableInName(c)) {
                    kept += QChar(static_cast<char16_t>(c));  // every storable character is one unit
                } else {
                    refuse(c);
                }
            }
        }
        cluster.clear();
    };
    const auto isMark = [](char32_t c) {
        const QChar::Category category = QChar::category(c);
        return category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining ||
               category == QChar::Mark_Enclosing;
    };
    ForEachCharacter(input, [&](char32_t c, qsizetype at, qsizetype) {
        if (!isMark(c) || cluster.empty()) {
            flush();
            if (keptCursor < 0 && at >= pos) keptCursor = kept.size();
        }
        cluster.push_back(c);
    });
    flush();
    if (keptCursor < 0) keptCursor = kept.size();
    // Past the 25th character goes what was just put in, before the cursor,
    // as a field with a length limit refuses it.
    const auto most = static_cast<qsizetype>(kPlayerNameLength);
    const bool cut = kept.size() > most;
    if (cut) {
        const qsizetype excess = kept.size() - most;
        const qsizetype from = keptCursor >= excess ? keptCursor - excess : most;
        kept.remove(from, excess);
        keptCursor = std::min(from, most);
    }
    if (kept != input) {
        input = kept;
        pos = static_cast<int>(keptCursor);
    }
    if ((cut || !leftOut.isEmpty()) && told_) told_(leftOut, cut);
    return Acceptable;
}

void LimitToStorableNames(QInputDialog& box) {
    auto* field = box.findChild<QLineEdit*>();
    if (field == nullptr) return;
    auto* hint = new NameHint(*field, box);
    if (box.layout() == nullptr) (void)box.labelText();
    if (auto* column = qobject_cast<QBoxLayout*>(box.layout())) {
        const int at = column->indexOf(field);
        column->insertWidget(at >= 0 ? at + 1 : column->count(), hint);
    } else if (QLayout* layout = box.layout()) {
        layout->addWidget(hint);
    }
    field->setValidator(new StorableNameValidator(
        [hint](const QStringList& leftOut, bool cut) { hint->Tell(leftOut, cut); }, field));
}

}  // namespace huestack::ui
