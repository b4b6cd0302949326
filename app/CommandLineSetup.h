#pragma once

// The process set-up shared by the headless command line and the printing
// commands, which run without a window.

// On the command line stderr carries our own messages only; Qt's notes
// about the environment (no runtime folder, no session) would bury them.
void KeepSeriousMessagesOnly();

// Whether a display server is there to open windows on.
bool HasDisplay();

// Work without a window needs no display server either.
void UseOffscreenPlatform();
