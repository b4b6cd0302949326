#pragma once

#include <QPointer>
#include <QString>

class QTextBrowser;

// Help engine commands.
constexpr unsigned HELP_CONTEXT = 1;
constexpr unsigned HELP_FINDER = 11;
// Context numbers: a command's topic, and a window's (by its resource number).
constexpr unsigned long HID_BASE_COMMAND = 0x10000;
constexpr unsigned long HID_BASE_RESOURCE = 0x20000;

// Shows topics of a help file. The program's help is one HTML file whose
// topics are anchors named "context-0x20080" (lower-case hexadecimal) and
// whose contents are the anchor "contents".
class CHelpEngine {
public:
    virtual ~CHelpEngine() = default;
    // False when the help cannot be shown (no such file).
    virtual bool ShowHelp(const QString& helpFile, unsigned command, unsigned long context) = 0;
};

// The help window of the program: a browser over the HTML help file, which
// loads nothing else and passes only web links to the desktop. It opens on
// the screen, in front, and takes input while a modal box is open.
class CHtmlHelpEngine : public CHelpEngine {
public:
    ~CHtmlHelpEngine() override;
    bool ShowHelp(const QString& helpFile, unsigned command, unsigned long context) override;

private:
    QPointer<QTextBrowser> m_window;
    QString m_windowFile;  // the help file m_window shows
};

// The anchor of a context's topic.
QString HelpAnchor(unsigned long context);
