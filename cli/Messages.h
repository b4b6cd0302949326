#pragma once

#include <QString>
#include <string_view>

// The command line's messages: one line each on stderr, "kartola: " first.

// A value as typed, for a message: control characters escaped, bytes that
// are not UTF-8 written as \xff, cut after 60 characters.
QString ShownValue(std::string_view bytes);

// Writes `message` as one line on stderr, its control characters escaped
// wherever they came from (a path, a system message), and returns `status`.
int Fail(int status, const QString& message);
