#pragma once

#include <string>

// The temporary files that outputs are written into before they replace
// their target: their names, and what becomes of them when the program is
// stopped half way.

// "folder/.name.XXXXXX" beside "folder/name", six random letters or digits.
std::string TemporaryNameFor(const std::string& target);

// Remembers a temporary that SIGTERM, SIGINT or SIGHUP, or a crash
// (SIGSEGV, SIGBUS, SIGABRT), must remove before the program ends (ending
// then with the signal's status, as it would have). Signals that were ignored when the first
// temporary was made stay ignored. Returns a token for ForgetTemporary; -1 when the path is too
// long or too many temporaries are open at once, and it is not looked after.
int RememberTemporary(const std::string& path);

// The temporary is renamed or removed: a signal no longer touches it.
void ForgetTemporary(int token);

// Removes every remembered temporary now, from a signal handler or a last
// resort (it only unlinks; safe in a signal handler).
void RemoveRememberedTemporaries();

// Removes what a run killed outright (SIGKILL, a power cut) left beside
// `target`: regular files named as TemporaryNameFor names them, owned by
// the user, and last written before this run began, so that a run going on
// at the same time keeps its own.
void RemoveStaleTemporaries(const std::string& target);
