#pragma once

#include "platform/ReportLayout.h"

#include <vector>

namespace platform {

// The sign-off box of the report headers: a box at (left, top) whose heading
// row, `headingHeight` high, holds "담당자", "중간관리자" and "총 책임자" at
// `headingLefts`, over empty signature cells; two vertical lines at
// `firstLine` and `secondLine` divide it into its three cells.
inline std::vector<ReportItem> ReportSignOffBox(int left, int top, int width, int height, int headingHeight,
                                                int firstLine, int secondLine, const int (&headingLefts)[3])
{
    const int headingTop = top + (headingHeight - 195) / 2;
    return {ReportBox(left, top, width, height),
            ReportHLine(left, top + headingHeight, width),
            ReportVLine(firstLine, top, height),
            ReportVLine(secondLine, top, height),
            ReportLabel(QStringLiteral("담당자"), headingLefts[0], headingTop, 750, 195),
            ReportLabel(QStringLiteral("중간관리자"), headingLefts[1], headingTop, 975, 195),
            ReportLabel(QStringLiteral("총 책임자"), headingLefts[2], headingTop, 900, 195)};
}

} // namespace platform
