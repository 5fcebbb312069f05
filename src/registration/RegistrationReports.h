#pragma once

#include "platform/ReportLayout.h"

// The printed lists of the reader, checkpoint and personnel-card windows.
// Their fields show the print queries' columns of the same names.
namespace RegistrationReports {

const platform::ReportLayout& ReadersReport();
const platform::ReportLayout& CheckpointsReport();
const platform::ReportLayout& PersonnelCardsReport();

} // namespace RegistrationReports
