#include "framework/HelpEngine.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QTextBrowser>
#include <QUrl>
#include <QWindow>
#include <algorithm>

namespace {

// The help file is a few tens of kilobytes; a larger one is not ours.
constexpr qint64 kMaxHelpFileBytes = 4 * 1024 * 1024;

// The bytes of the regular file at `path`, or nothing. Opened without
// blocking, so that a pipe put in its place cannot hang the window.
QByteArray ReadHelpFile(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return {};
    QByteArray bytes;
    struct stat status {};
    if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) &&
        status.st_size <= kMaxHelpFileBytes) {
        bytes.resize(static_cast<qsizetype>(status.st_size));
        qsizetype taken = 0;
        while (taken < bytes.size()) {
            const ssize_t n =
                ::read(fd, bytes.data() + taken, static_cast<size_t>(bytes.size() - taken));
            if (n <= 0) break;
            taken += n;
        }
        bytes.truncate(taken);
    }
    ::close(fd);
    return bytes;
}

// The help window. It shows the help file and nothing else: no other local
// file or image is loaded, whatever the page names, and only web links go
// to the desktop.
class HelpBrowser : public QTextBrowser {
public:
    explicit HelpBrowser(const QString& helpFile) : m_helpFile(helpFile) {
        setOpenLinks(false);
        connect(this, &QTextBrowser::anchorClicked, this, &HelpBrowser::FollowLink);
    }

    QVariant loadResource(int type, const QUrl& name) override {
        if (type != QTextDocument::HtmlResource || !IsHelpFile(name)) return {};
        return ReadHelpFile(m_helpFile);
    }

private:
    bool IsHelpFile(const QUrl& url) const {
        return url.isLocalFile() && QFileInfo(url.toLocalFile()) == QFileInfo(m_helpFile);
    }

    void FollowLink(const QUrl& link) {
        const QUrl target = source().resolved(link);
        const QString scheme = target.scheme().toLower();
        if (scheme == QLatin1String("http") || scheme == QLatin1String("https")) {
            QDesktopServices::openUrl(target);
        } else if (IsHelpFile(target)) {
            setSource(target);
        }
    }

    QString m_helpFile;
};

// Puts `window` over `owner`, wholly on the screen `owner` is on.
void PlaceOnScreen(QWidget* window, const QWidget* owner) {
    const QScreen* screen = owner != nullptr ? owner->screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr) return;
    const QRect area = screen->availableGeometry();
    QRect frame(QPoint(0, 0), window->size().boundedTo(area.size()));
    frame.moveCenter(owner != nullptr ? owner->frameGeometry().center() : area.center());
    frame.moveLeft(std::clamp(frame.left(), area.left(), area.right() - frame.width() + 1));
    frame.moveTop(std::clamp(frame.top(), area.top(), area.bottom() - frame.height() + 1));
    window->setGeometry(frame);
}

}  // namespace

QString HelpAnchor(unsigned long context) {
    return QStringLiteral("context-0x%1").arg(context, 0, 16);
}

CHtmlHelpEngine::~CHtmlHelpEngine() { delete m_window; }

bool CHtmlHelpEngine::ShowHelp(const QString& helpFile, unsigned command, unsigned long context) {
    const QFileInfo file(helpFile);
    if (!file.isFile() || !file.isReadable()) return false;
    if (!m_window || m_windowFile != file.absoluteFilePath()) {
        delete m_window;
        m_windowFile = file.absoluteFilePath();
        m_window = new HelpBrowser(m_windowFile);
        m_window->setAttribute(Qt::WA_DeleteOnClose);
        m_window->setWindowTitle(QStringLiteral("Kartola Help"));
        m_window->resize(560, 480);
    }
    // A modal box blocks every window but its own: while one is open, the
    // help is one of its windows, so that it stands in front and takes input.
    QWidget* modal = QApplication::activeModalWidget();
    QWidget* owner = modal != nullptr ? modal : QApplication::activeWindow();
    m_window->winId();  // makes the window handle
    m_window->windowHandle()->setTransientParent(modal != nullptr ? modal->windowHandle()
                                                                  : nullptr);
    if (!m_window->isVisible()) PlaceOnScreen(m_window, owner);

    QUrl url = QUrl::fromLocalFile(file.absoluteFilePath());
    url.setFragment(command == HELP_CONTEXT ? HelpAnchor(context) : QStringLiteral("contents"));
    m_window->setSource(url);
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
    return true;
}
