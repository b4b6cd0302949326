#include "framework/HelpEngine.h"

#include <QFileInfo>
#include <QTextBrowser>
#include <QUrl>

QString HelpAnchor(unsigned long context) {
    return QStringLiteral("context-0x%1").arg(context, 0, 16);
}

CHtmlHelpEngine::~CHtmlHelpEngine() { delete m_window; }

bool CHtmlHelpEngine::ShowHelp(const QString& helpFile, unsigned command, unsigned long context) {
    const QFileInfo file(helpFile);
    if (!file.isFile() || !file.isReadable()) return false;
    if (!m_window) {
        m_window = new QTextBrowser;
        m_window->setAttribute(Qt::WA_DeleteOnClose);
        m_window->setWindowTitle(QStringLiteral("Kartola Help"));
        m_window->resize(560, 480);
        m_window->setOpenExternalLinks(true);
    }
    QUrl url = QUrl::fromLocalFile(file.absoluteFilePath());
    url.setFragment(command == HELP_CONTEXT ? HelpAnchor(context) : QStringLiteral("contents"));
    m_window->setSource(url);
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
    return true;
}
