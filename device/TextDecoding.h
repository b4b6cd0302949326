#pragma once

#include <QString>
#include <string_view>

// The text of bytes read from a file people edit by hand: UTF-8 when they
// are UTF-8 (an incomplete character at the end, where a field cut a text
// short, is left out), else Windows-1252, the code page older files were
// written in, whose every byte reads as a character.
QString DecodeText(std::string_view bytes);
