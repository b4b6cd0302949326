#pragma once

#include "framework/Document.h"

// The document holds no data: a file named on the command line or opened
// must exist, but nothing is read from it, and saving writes an empty file.
class CKartolaDoc : public CDocument {
public:
    using CDocument::CDocument;
    bool OnNewDocument() override;
};
