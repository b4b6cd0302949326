#pragma once

#include <QString>

#include "framework/CmdTarget.h"

class CAppServices;

// The document of a single-document program: a file name and a title.
class CDocument : public CCmdTarget {
public:
    explicit CDocument(CAppServices& app) : m_app(app) {}

    // Re-initialises the document: no file name, the default title.
    virtual bool OnNewDocument();
    // Opens `path` for reading and closes it again; false when it cannot be
    // opened or is not a regular file (a pipe is never waited on). The document takes the file's
    // name and title.
    virtual bool OnOpenDocument(const QString& path);
    // Writes the (empty) document to `path` whole or not at all.
    virtual bool OnSaveDocument(const QString& path);

    const QString& GetPathName() const { return m_strPathName; }
    const QString& GetTitle() const { return m_strTitle; }
    void SetPathName(const QString& path);

    bool OnCmdMsg(UINT command, bool run, bool& enabled) override;

    // Save: asks for a file name every time, so that saving never writes the
    // empty document over the file the document was opened from unasked, and
    // refuses (saying so) a file that exists and is not empty.
    void OnFileSave();

private:
    CAppServices& m_app;
    QString m_strPathName;
    QString m_strTitle = QStringLiteral("Untitled");
};
