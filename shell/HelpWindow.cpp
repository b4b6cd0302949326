#include "shell/HelpWindow.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QUrl>
#include <QWindow>
#include <algorithm>

#include "cli/DataFiles.h"
#include "shell/TemplateDialog.h"
#include "shell/WindowData.h"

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

// The help page: every resource it names is empty. Qt's own document would
// read the named path itself, which may be a device or a pipe.
class HelpDocument : public QTextDocument {
public:
    using QTextDocument::QTextDocument;
    QVariant loadResource(int, const QUrl&) override { return QVariant(QByteArray()); }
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

HelpBrowser::HelpBrowser(const QString& helpFile) : m_helpFile(helpFile) {
    setOpenLinks(false);
    setDocument(new HelpDocument(this));
    connect(this, &QTextBrowser::anchorClicked, this, &HelpBrowser::FollowLink);
}

QVariant HelpBrowser::loadResource(int type, const QUrl& name) {
    if (type != QTextDocument::HtmlResource || !IsHelpFile(name)) return {};
    return ReadHelpFile(m_helpFile);
}

void HelpBrowser::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QTextBrowser::keyPressEvent(event);
}

bool HelpBrowser::IsHelpFile(const QUrl& url) const {
    return url.isLocalFile() && QFileInfo(url.toLocalFile()) == QFileInfo(m_helpFile);
}

void HelpBrowser::FollowLink(const QUrl& link) {
    const QUrl target = source().resolved(link);
    const QString scheme = target.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https")) {
        QDesktopServices::openUrl(target);
    } else if (IsHelpFile(target)) {
        setSource(target);
    }
}

HelpWindow::HelpWindow() : m_helpFile(FindShippedDataFile(QStringLiteral("kartola-help.html"))) {}

HelpWindow::~HelpWindow() { delete m_window; }

void HelpWindow::Show(const QString& anchor) {
    const QFileInfo file(m_helpFile);
    if (m_helpFile.isEmpty() || !file.isFile() || !file.isReadable()) {
        ShowMessage(QString::fromLatin1(kHelpFailedText));
        return;
    }
    if (!m_window) {
        m_window = new HelpBrowser(file.absoluteFilePath());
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
    url.setFragment(anchor);
    m_window->setSource(url);
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
}
