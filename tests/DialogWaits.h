#pragma once

#include <QApplication>
#include <QTimer>
#include <functional>

#include "shell/TemplateDialog.h"

// The program's dialog open now, or nullptr.
inline TemplateDialog* OpenDialog() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* dialog = qobject_cast<TemplateDialog*>(widget);
        if (dialog != nullptr && dialog->isVisible()) return dialog;
    }
    return nullptr;
}

// Runs `handle` on the next dialog that opens, then closes it if it is
// still open. Waits for it up to a few seconds.
inline void OnNextDialog(std::function<void(TemplateDialog*)> handle, int triesLeft = 200) {
    QTimer::singleShot(10, [handle, triesLeft] {
        TemplateDialog* dialog = OpenDialog();
        if (dialog == nullptr) {
            if (triesLeft > 0) OnNextDialog(handle, triesLeft - 1);
            return;
        }
        handle(dialog);
        if (dialog->isVisible()) dialog->reject();
    });
}
