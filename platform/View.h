#pragma once

#include <QString>
#include <QWidget>

#include "platform/CmdTarget.h"
#include "platform/DeviceContext.h"
#include "platform/FrameWnd.h"

class CDocument;
class QPrinter;

// What one print job is: direct (no dialog) or not, the pages to print,
// and the printer.
struct CPrintInfo {
    bool m_bDirect = false;
    int m_nFromPage = 1;
    int m_nToPage = 0xffff;
    int m_nCurPage = 1;
    bool m_bContinuePrinting = true;
    QPrinter* m_pPrinter = nullptr;
};

// The view: the window's client, drawn by OnDraw on every paint and on
// every printed page.
class CView : public QWidget, public CCmdTarget {
    Q_OBJECT
public:
    CView();

    virtual bool PreCreateWindow(CREATESTRUCT& cs);
    void Create(CDocument* document);
    CDocument* GetDocument() const { return m_document; }

    virtual void OnDraw(CDC* pDC) = 0;
    virtual void OnInitialUpdate();

    // The whole client area is erased and repainted at the next paint.
    void Invalidate(bool erase = true);
    CRect GetClientRect() const;

    // Printing: the print loop asks these in turn.
    virtual bool OnPreparePrinting(CPrintInfo* pInfo);
    virtual void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo);
    virtual void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo);
    virtual void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo);
    // The print dialog, or with m_bDirect the default (or named) printer.
    bool DoPreparePrinting(CPrintInfo* pInfo);

    void OnFilePrint();
    void OnFilePrintDirect();
    bool OnPanesEnabled() { return false; }

    // Counts paints, for tests and diagnostics.
    int PaintCount() const { return m_paints; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void RunPrintLoop(CPrintInfo& info);

    CDocument* m_document = nullptr;
    int m_paints = 0;
};
