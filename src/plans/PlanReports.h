#pragma once

#include "platform/ReportLayout.h"

// The printed lists of the ordered and unordered plans. Their fields show
// the print queries' columns of the same names.
namespace PlanReports {

const platform::ReportLayout& OrderedPlansReport();
const platform::ReportLayout& UnorderedPlansReport();

} // namespace PlanReports
