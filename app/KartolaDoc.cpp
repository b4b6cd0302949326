#include "app/KartolaDoc.h"

bool CKartolaDoc::OnNewDocument() { return CDocument::OnNewDocument(); }
