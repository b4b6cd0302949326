#pragma once

#include <QString>
#include <functional>

#include "framework/CmdTarget.h"
#include "framework/HelpEngine.h"

class QPrinter;
struct ResourceSet;

// What the document, frame, view and dialogs ask of the application they
// belong to, given to each at creation. The application is the last target
// a command is offered to.
class CAppServices : public CCmdTarget {
public:
    // The program's menus, keys, dialog templates, strings and icons.
    virtual const ResourceSet& Resources() const = 0;
    virtual const QString& GetTitle() const = 0;
    // Help at `context` (HELP_CONTEXT) or the contents (HELP_FINDER).
    virtual void WinHelp(unsigned long context, unsigned command = HELP_CONTEXT) = 0;
    // The printer later prints go to.
    virtual QPrinter& GetPrinter() = 0;
    virtual void AddToRecentFileList(const QString& path) = 0;

    // A framework message; replaceable (by tests).
    std::function<void(const QString&)> ShowMessage;
    // The save dialog, replaceable for tests; an empty answer is Cancel.
    std::function<QString(const QString& current)> PromptForSaveFileName;
};
