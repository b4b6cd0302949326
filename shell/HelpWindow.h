#pragma once

#include <QPointer>
#include <QString>
#include <QTextBrowser>

// The help window's browser. It shows the help file and nothing else: no
// other file is read, whatever the page names; only web links go out.
class HelpBrowser : public QTextBrowser {
    Q_OBJECT
public:
    explicit HelpBrowser(const QString& helpFile);
    QVariant loadResource(int type, const QUrl& name) override;

protected:
    // Escape closes it, as it closes the program's boxes.
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool IsHelpFile(const QUrl& url) const;
    void FollowLink(const QUrl& link);

    QString m_helpFile;
};

// The program's help: one HTML file whose topics are anchors named
// "context-0x20080" (lower-case hexadecimal) and whose contents are the
// anchor "contents". Its window opens on the screen, in front, and takes
// input while a modal box is open. Where the help cannot be shown, says
// "Failed to launch help."
class HelpWindow {
public:
    // The help shipped with the program, never one from the current folder.
    HelpWindow();
    ~HelpWindow();
    HelpWindow(const HelpWindow&) = delete;
    HelpWindow& operator=(const HelpWindow&) = delete;

    void ShowTopic(unsigned long context) {
        Show(QStringLiteral("context-0x%1").arg(context, 0, 16));
    }
    void ShowContents() { Show(QStringLiteral("contents")); }

private:
    void Show(const QString& anchor);

    QString m_helpFile;
    QPointer<HelpBrowser> m_window;
};
