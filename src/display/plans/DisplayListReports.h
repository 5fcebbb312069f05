#pragma once

#include "platform/Database.h"
#include "platform/ReportLayout.h"

class QWidget;

// The printed lists of the display reader's persons and events. Their fields
// show the print queries' columns of the same names.
namespace displayplans {

const platform::ReportLayout& DReZwjRenyuan(); // persons
const platform::ReportLayout& DReSjsz();       // events

// Shows the rows of the print query in the layout's modal preview; a query
// that cannot be read shows nothing.
void PrintList(QWidget* parent, const platform::ReportLayout& layout, const platform::SqlQuery& printQuery);

} // namespace displayplans
