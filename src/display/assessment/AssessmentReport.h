#pragma once

#include "platform/ReportLayout.h"

namespace displayassessment {

// The printed assessment results: a block of nine labelled fields per row,
// the fields showing the print query's columns under their captions.
const platform::ReportLayout& AssessmentReport();

} // namespace displayassessment
