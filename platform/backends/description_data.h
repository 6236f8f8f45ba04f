// A picture's description (picture_description.h) in the two forms in which it leaves the platform: JSON,
// which the browser page's panel reads and the capture tool's --data FILE.json writes, and CSV, which
// --data FILE.csv and the page's "Download data (CSV)" give, byte for byte the same. Numbers are written
// in full precision with a dot for the decimal point.
#pragma once

#include <string>

#include "picture_description.h"

namespace modlab {

// {"summary": "...", "status": "...", "quantities": TABLE, "table": TABLE}, each TABLE
// {"caption": "...", "columns": [{"name": "...", "unit": "..."}, ...], "rows": [[VALUE, ...], ...]} and
// each VALUE {"value": NUMBER, STRING or null (an infinity), "shown": "..."}; one row a line.
std::string descriptionJson(const PictureDescription& description);

// A header row naming each column, "name (unit)", the quantities' columns first, then a row for each row
// of the table, each beginning with the quantities (one row when the table has none). Words as they
// are, an infinite number as an empty field; fields quoted where RFC 4180 asks, lines ended by CR LF.
std::string descriptionCsv(const PictureDescription& description);

// A finite number as both forms write it: the shortest of 15, 16 and 17 significant digits that reads
// back as the same double, in printf's %g form ("0.25", "-2.3255", "1e-07").
std::string dataNumber(double value);

}  // namespace modlab
