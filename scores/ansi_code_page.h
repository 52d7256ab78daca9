#pragma once
// Names are kept in the score file as single bytes of the Windows-1252 code
// page, while the rest of the game speaks UTF-8. These two conversions are
// the only places where the two meet.

#include <string>
#include <string_view>

namespace huestack {

// One byte per character. A character the code page has no byte for becomes
// '?', and so does every byte that is not part of valid UTF-8.
std::string Utf8ToAnsi(std::string_view utf8);

// A name as the player typed or pasted it: as Utf8ToAnsi, but without its
// control characters (C0, DEL and C1). A tab, a line break or an escape
// sequence is nothing a name is written with, and in the table it would push
// the columns apart or act on whatever shows the name.
std::string TypedNameToAnsi(std::string_view utf8);

// Whether a name may hold this character as it is: the code page has a
// byte for it and it is no control character. TypedNameToAnsi keeps exactly
// these, and marks every other printing character '?'.
bool StorableInName(char32_t codePoint);

// Every byte stands for one character. The five bytes the code page leaves
// undefined show as U+FFFD.
std::string AnsiToUtf8(std::string_view ansi);

}  // namespace huestack
