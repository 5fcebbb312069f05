#pragma once

#include "platform/ReportLayout.h"

// The printed results of the plan checks. Their fields show the print
// queries' columns of the same names.
namespace CheckReports {

const platform::ReportLayout& DReYxjhss(); // ordered check
const platform::ReportLayout& DReWxjhss(); // unordered check
const platform::ReportLayout& DReDtjhss(); // multi-day check

} // namespace CheckReports
