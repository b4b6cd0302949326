#include "app/CommandLineSetup.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <clocale>
#include <cstdio>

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

void UseEnvironmentLocale() { std::setlocale(LC_ALL, ""); }
