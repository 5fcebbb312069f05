#pragma once

#include "platform/ReportLayout.h"

namespace records {

// RecordsReport, the records window's printed list: its fields show the print
// query's columns "순찰시간", "장소", "인원", "리더기 속성" and "순찰내역",
// which the print query carries for every series.
const platform::ReportLayout& RecordsReport();

} // namespace records
