#pragma once

#include <QString>

// The text of one page of a PDF file (1-based; 0: every page), as poppler's
// pdftotext reads it, and the number of pages.
QString PdfText(const QString& path, int page = 0);
// The text of every page in the order it was drawn, every blank and line
// break removed: a text drawn on several lines reads as one word.
QString PdfDrawnText(const QString& path);
int PdfPageCount(const QString& path);
