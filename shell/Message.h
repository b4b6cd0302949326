#pragma once

#include <QString>

// A message of the window program: a box over the modal box that is open,
// else over the main window; one line on stderr once the program runs
// without windows (a command-line print).
void ShowMessage(const QString& text);
void SendMessagesToStderr();
