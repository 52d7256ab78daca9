#pragma once
// A path as a message shows it. A path is bytes: the system takes any byte
// but '/' and NUL in a name, whatever the player's language. The game keeps
// those bytes from the environment to the system calls untouched; only the
// text shown to the player is made readable, so that every byte of the name
// can be seen in the box and none of them acts on the box or the terminal.
// The same goes for anything else a message echoes that the player or the
// system gave (an argument of the command line, the program's own name).

#include <cstddef>
#include <string>
#include <string_view>

namespace huestack {

// UTF-8 text for a message: every valid character that prints is kept as it
// is; a byte that is not valid UTF-8, and every control character (C0, DEL,
// C1), is written "\xNN" for each of its bytes; the characters that turn the
// direction of the text or break its line, and the "…" that stands for the
// middle of a path cut short, are written "\u{NNNN}"; and a backslash is
// written "\\", so that no name can pass for another.
std::string ShownPath(std::string_view bytes);

// The most characters a path takes in a box. A path can be 4,095 bytes long,
// more than a box can show: the rest of the message, the reason above all,
// would be pushed out of sight.
inline constexpr std::size_t kLongestShownPath = 240;

// ShownPath cut to at most `most` characters: a third of them from the start
// of the path and the rest from its end, where the file's own name and its
// folders are, with "…" in place of the middle. No escape is cut in two, and
// the "…" is never a character of the path itself, which ShownPath escapes.
// A path that fits is shown whole, as ShownPath shows it.
std::string ShownPathWithin(std::string_view bytes, std::size_t most = kLongestShownPath);

}  // namespace huestack
