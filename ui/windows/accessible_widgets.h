#pragma once
// What a screen reader finds in the game's windows over the desktop's
// accessibility bus, for the widgets the game draws itself (Qt describes its
// menus, labels and boxes on its own):
//   - High Scores, Sub Totals and How to Play: frames named by their titles;
//     High Scores holds its entries as a table under its header;
//   - the score, the level, the best score and the two run counters: each
//     named by its caption and number ("Current Score: 750"), and labelled
//     by its caption;
//   - the well: a canvas whose description tells the phase of the game, the
//     falling block's colour and column, and each column's height and top;
//   - the key control beside it (Command1, which holds the keyboard): named
//     by the phase of the game, described as the well is, so that a reader
//     says each change there, where the player's keys go;
//   - the colour picture: a picture named for what it shows.
// No internal control name is ever among what a reader is told.

class QWidget;

namespace huestack::ui {

class WellView;

// Has Qt describe the game's widgets as above, once for the program, before
// the first of them is asked about. Each of those widgets calls it as it is
// made; a second call changes nothing.
void DescribeGameWidgetsToReaders();

// After an event of the game: tells the screen readers, when one listens,
// what changed in the game `well` shows since they were last told: the phase
// (as a change of the key control's name) and the well (as a change of the
// well's and the key control's descriptions). Nothing when nothing changed.
void TellReadersOfWell(WellView& well);

}  // namespace huestack::ui
