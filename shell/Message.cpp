/*
 * Sends the program's messages to a modal box, or to stderr once SendMessagesToStderr has been
 * called; nothing here clears that flag, so the switch holds for the rest of the run.
 */
#include "shell/Message.h"

#include <QApplication>
#include <QMainWindow>
#include <QMessageBox>
#include <cstdio>

#include "shell/WindowData.h"

namespace {

bool messagesToStderr = false;

// Null when no QMainWindow exists yet, which leaves the box without a parent.
QWidget* MainWindow() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (qobject_cast<QMainWindow*>(widget) != nullptr) return widget;
    }
    return nullptr;
}

}  // namespace

void SendMessagesToStderr() { messagesToStderr = true; }

void ShowMessage(const QString& text) {
    if (messagesToStderr) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(kTitle.toLower()), qPrintable(text));
        return;
    }
    // Over the box the user is working in, where there is one.
    QWidget* modal = QApplication::activeModalWidget();
    QMessageBox::information(modal != nullptr ? modal : MainWindow(), kTitle, text);
}
