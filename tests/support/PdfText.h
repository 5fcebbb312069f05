#pragma once

#include <QString>

// The text of one page of a PDF file (1-based; 0: every page), as poppler's
// pdftotext reads it, and the number of pages.
QString PdfText(const QString& path, int page = 0);
int PdfPageCount(const QString& path);
