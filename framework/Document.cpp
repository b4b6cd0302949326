/*
 * Keeps the path and title of the current document, which has no content of its own. Opening only
 * tests that the file can be opened, and saving writes an empty file; both then go through
 * SetPathName, which also feeds the recent file list. The Save command arrives through the command
 * table and checks its target before OnSaveDocument may replace it.
 */
#include "framework/Document.h"

#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "files/FileAccess.h"
#include "framework/AppServices.h"

bool CDocument::OnNewDocument() {
    m_strPathName.clear();
    m_strTitle = QStringLiteral("Untitled");
    return true;
}

bool CDocument::OnOpenDocument(const QString& path) {
    // Not QFile: it would wait for ever on a named pipe that nobody writes.
    std::string why;
    const int fd = OpenInputFile(QFile::encodeName(path).toStdString(), why);
    if (fd < 0) return false;
    ::close(fd);
    SetPathName(path);
    return true;
}

bool CDocument::OnSaveDocument(const QString& path) {
    QSaveFile file(path);
    // QSaveFile writes to a temporary that commit() puts in place of the target. Nothing is
    // written in between, so the result is empty, and a failure leaves the name and title
    // unchanged.
    if (!file.open(QIODevice::WriteOnly) || !file.commit()) return false;
    SetPathName(path);
    return true;
}

void CDocument::SetPathName(const QString& path) {
    // Made absolute so that the recent file entry does not depend on the working directory.
    m_strPathName = QFileInfo(path).absoluteFilePath();
    m_strTitle = QFileInfo(path).fileName();
    m_app.AddToRecentFileList(m_strPathName);
}

bool CDocument::OnCmdMsg(UINT command, bool run, bool& enabled) {
    static constexpr CommandEntry<CDocument> kCommands[] = {
        {ID_FILE_SAVE, &CDocument::OnFileSave},
    };
    return DispatchCommand<CDocument>(this, kCommands, command, run, enabled);
}

void CDocument::OnFileSave() {
    const QString path = m_app.PromptForSaveFileName(m_strPathName);
    if (path.isEmpty()) return;
    // The document holds nothing: written over a file that holds something,
    // it would only destroy it (world.loc itself, say, after Open).
    const QFileInfo existing(path);
    // Only a missing path or a regular file of 0 bytes passes; a folder is refused like a file
    // with content.
    if (existing.exists() && !(existing.isFile() && existing.size() == 0)) {
        m_app.ShowMessage(
            QStringLiteral("%1 is not empty. The document holds nothing, so saving it there "
                           "would empty the file; nothing was written.")
                .arg(existing.fileName()));
        return;
    }
    if (!OnSaveDocument(path)) {
        m_app.ShowMessage(QStringLiteral("Cannot save %1.").arg(path));
    }
}
