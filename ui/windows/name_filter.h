#pragma once
// The name box keeps only what the high-score table can store, and says so
// as the player types. The table keeps a name as 25 single bytes of the
// Western European code page: a letter it has no byte for (Ş, ğ, an Arabic
// or a Japanese letter, an emoji) would come back from it as '?'. Such a
// letter never enters the field, however it comes (typed, pasted, composed
// with a dead key or committed by an input method), and a line under the
// field names what was left out; so the name in the field is the name the
// table will show. A letter and a combining accent that together are one
// letter of the code page count as that letter.

#include <QString>
#include <QValidator>

#include <functional>

class QInputDialog;

namespace huestack::ui {

class StorableNameValidator final : public QValidator {
public:
    // Told, each time something was left out of the field, which characters
    // (as the hint shows them, one entry each, in the order met) and
    // whether the name was cut at its 25th character.
    using Told = std::function<void(const QStringList& leftOut, bool cut)>;

    explicit StorableNameValidator(Told told, QObject* parent = nullptr);

    // Composes each letter with its accents, takes out what the table
    // cannot store and what goes past its 25th character, and keeps the
    // cursor after what the player just put in. Every text it leaves is
    // acceptable.
    State validate(QString& input, int& pos) const override;

private:
    Told told_;
};

// How the hint shows a character the field refused: as itself, a combining
// mark on a dotted circle, and one that prints nothing as U+ and its number.
QString ShownRefused(char32_t character);

// Gives the text field of `box` the validator above and a hint under it.
void LimitToStorableNames(QInputDialog& box);

}  // namespace huestack::ui
