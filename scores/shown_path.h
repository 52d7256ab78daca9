#pragma once
// A path as a message shows it. A path is bytes: the system takes any byte
// but '/' and NUL in a name, whatever the player's language. The game keeps
// those bytes from the environment to the system calls untouched; only the
// text shown to the player is made readable, so that every byte of the name
// can be seen in the box and none of them acts on the box or the terminal.

#include <string>
#include <string_view>

namespace huestack {

// UTF-8 text for a message: every valid character that prints is kept as it
// is; a byte that is not valid UTF-8, and every control character (C0, DEL,
// C1), is written "\xNN" for each of its bytes; the characters that turn the
// direction of the text or break its line are written "\u{NNNN}"; and a
// backslash is written "\\", so that no name can pass for another.
std::string ShownPath(std::string_view bytes);

}  // namespace huestack
