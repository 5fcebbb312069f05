#pragma once

#include "platform/ReportLayout.h"

// The printed lists of the reader, checkpoint and personnel-card windows.
// Their fields show the print queries' columns of the same names.
namespace RegistrationReports {

const platform::ReportLayout& DReBanghao(); // readers
const platform::ReportLayout& DReDidian();  // checkpoints
const platform::ReportLayout& DReRenyuan(); // personnel cards

} // namespace RegistrationReports
