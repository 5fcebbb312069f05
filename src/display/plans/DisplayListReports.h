#pragma once

#include "platform/ReportLayout.h"

// The printed lists of the display reader's persons and events. Their fields
// show the print queries' columns of the same names.
namespace displayplans {

const platform::ReportLayout& DisplayPersonnelReport();
const platform::ReportLayout& DisplayEventsReport();

} // namespace displayplans
