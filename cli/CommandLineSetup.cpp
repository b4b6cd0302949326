#include "cli/CommandLineSetup.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <clocale>
#include <cstdio>
#include <cstdlib>

namespace {

void KeepSeriousMessages(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtCriticalMsg || type == QtFatalMsg) {
        std::fprintf(stderr, "kartola: %s\n", qPrintable(message));
    }
}

// Qt aborts when the platform plugin asked for cannot start (-platform xcb
// without a display); a render needs none but offscreen.
void ExitWhenThePlatformFails(QtMsgType type, const QMessageLogContext&, const QString&) {
    if (type != QtFatalMsg) return;  // Qt's own lines on the way there
    std::fprintf(stderr,
                 "kartola: cannot start Qt's platform plugin; "
                 "a render needs only the offscreen one, the default\n");
    std::_Exit(1);
}

}  // namespace

void KeepSeriousMessagesOnly() { qInstallMessageHandler(KeepSeriousMessages); }

bool HasDisplay() {
    return !qEnvironmentVariableIsEmpty("DISPLAY") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

void UseOffscreenPlatform() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
}

void MakeHeadlessApplication(std::optional<QGuiApplication>& app, int& argc, char** argv) {
    if (QCoreApplication::instance() != nullptr) return;
    UseOffscreenPlatform();
    const QtMessageHandler messages = qInstallMessageHandler(ExitWhenThePlatformFails);
    app.emplace(argc, argv);
    qInstallMessageHandler(messages);
}

int EndWithoutTeardown(int status) {
    std::fflush(nullptr);
#ifdef KARTOLA_SANITIZE
    return status;
#else
    std::_Exit(status);
#endif
}

void UseEnvironmentLocale() { std::setlocale(LC_ALL, ""); }
