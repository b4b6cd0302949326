#pragma once

#include <span>

#include "framework/Resources.h"

// Something that handles commands by number through its command table.
class CCmdTarget {
public:
    virtual ~CCmdTarget() = default;

    // Finds `command` in this target's table. With `run`, calls its handler
    // unless its enable test says no; returns whether the table binds it.
    // `enabled` receives the enable test's answer.
    virtual bool OnCmdMsg(UINT command, bool run, bool& enabled) = 0;
};

// One row of a command table: the command number, its handler and an
// optional enable test (none: always enabled).
template <class T>
struct CommandEntry {
    UINT command;
    void (T::*handler)();
    bool (T::*enabled)() = nullptr;
};

template <class T>
bool DispatchCommand(T* target, std::span<const CommandEntry<T>> table, UINT command, bool run,
                     bool& enabled) {
    for (const CommandEntry<T>& entry : table) {
        if (entry.command != command) continue;
        enabled = entry.enabled == nullptr || (target->*entry.enabled)();
        if (run && enabled && entry.handler != nullptr) (target->*entry.handler)();
        return true;
    }
    return false;
}
