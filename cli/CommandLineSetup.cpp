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
    app.emplace(argc, argv);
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
