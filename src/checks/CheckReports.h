#pragma once

#include "platform/ReportLayout.h"

// The printed results of the plan checks. Their fields show the print
// queries' columns of the same names.
namespace CheckReports {

const platform::ReportLayout& OrderedCheckReport();
const platform::ReportLayout& UnorderedCheckReport();
const platform::ReportLayout& MultiDayCheckReport();

} // namespace CheckReports
