#pragma once

#include <string>
#include <string_view>

// The game's text files are 8-bit. It writes UTF-8; a file written elsewhere in a Windows code
// page may hold bytes that are not UTF-8, and each of those reads as its Windows-1252
// character. Only the shown text is converted: the file's bytes themselves are never changed.

// The text of 8-bit bytes, as UTF-8: every valid UTF-8 sequence as it is, every other byte as
// its Windows-1252 character (the five bytes Windows-1252 leaves unassigned as the control
// characters of the same code).
std::string DecodeText(std::string_view bytes);

// The length of the valid UTF-8 sequence at the start of the bytes, 0 when there is none
// (overlong forms, surrogates and code points past U+10FFFF are not valid).
std::size_t Utf8SequenceLength(std::string_view bytes);
