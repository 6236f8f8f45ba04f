// Writes a picture's description as JSON and as CSV. The numbers go through printf and strtod, which
// programs on this platform only ever run in the C locale (none of them calls setlocale), so the decimal
// point is a dot in the browser and in the capture tool alike.
#include "backends/description_data.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace modlab {

namespace {

void appendJsonString(std::string& out, const std::string& text) {
    out += '"';
    for (const char byte : text) {
        const auto c = static_cast<unsigned char>(byte);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += byte;
        } else if (c < 0x20 || c == 0x7F) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
            out += escaped;
        } else {
            out += byte;  // UTF-8 passes through
        }
    }
    out += '"';
}

void appendJsonValue(std::string& out, const DescribedValue& value) {
    out += "{\"value\": ";
    if (!value.isNumber) {
        appendJsonString(out, value.shown);
    } else if (std::isfinite(value.number)) {
        out += dataNumber(value.number);
    } else {
        out += "null";
    }
    out += ", \"shown\": ";
    appendJsonString(out, value.shown);
    out += '}';
}

void appendJsonTable(std::string& out, const DescribedTable& table) {
    out += "{\"caption\": ";
    appendJsonString(out, table.caption);
    out += ",\n   \"columns\": [";
    for (std::size_t i = 0; i < table.columns.size(); ++i) {
        out += i == 0 ? "{\"name\": " : ", {\"name\": ";
        appendJsonString(out, table.columns[i].name);
        out += ", \"unit\": ";
        appendJsonString(out, table.columns[i].unit);
        out += '}';
    }
    out += "],\n   \"rows\": [";
    for (std::size_t r = 0; r < table.rows.size(); ++r) {
        out += r == 0 ? "\n    [" : ",\n    [";
        for (std::size_t i = 0; i < table.rows[r].size(); ++i) {
            if (i > 0) {
                out += ", ";
            }
            appendJsonValue(out, table.rows[r][i]);
        }
        out += ']';
    }
    out += table.rows.empty() ? "]}" : "\n   ]}";
}

// RFC 4180: a field with a comma, a quote or a line break is quoted, its quotes doubled.
void appendCsvField(std::string& out, const std::string& text) {
    if (text.find_first_of(",\"\r\n") == std::string::npos) {
        out += text;
        return;
    }
    out += '"';
    for (const char c : text) {
        out += c;
        if (c == '"') {
            out += '"';
        }
    }
    out += '"';
}

void appendCsvValue(std::string& out, const DescribedValue& value) {
    if (!value.isNumber) {
        appendCsvField(out, value.shown);
    } else if (std::isfinite(value.number)) {
        out += dataNumber(value.number);
    }
}

void appendCsvRow(std::string& out, const std::vector<const DescribedValue*>& values) {
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i > 0) {
            out += ',';
        }
        if (values[i] != nullptr) {
            appendCsvValue(out, *values[i]);
        }
    }
    out += "\r\n";
}

// The values of row `row` of `table`, one for each column (none where the row is short).
void appendRowValues(std::vector<const DescribedValue*>& values, const DescribedTable& table,
                     std::size_t row) {
    for (std::size_t i = 0; i < table.columns.size(); ++i) {
        const bool present = row < table.rows.size() && i < table.rows[row].size();
        values.push_back(present ? &table.rows[row][i] : nullptr);
    }
}

}  // namespace

std::string dataNumber(double value) {
    char text[32];
    for (int digits = 15;; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, value);
        // 17 significant digits always read back as the same double.
        if (digits == 17 || std::strtod(text, nullptr) == value) {
            return text;
        }
    }
}

std::string descriptionJson(const PictureDescription& description) {
    std::string out = "{\"summary\": ";
    appendJsonString(out, description.summary);
    out += ",\n \"status\": ";
    appendJsonString(out, description.status);
    out += ",\n \"quantities\": ";
    appendJsonTable(out, description.quantities);
    out += ",\n \"table\": ";
    appendJsonTable(out, description.table);
    out += "}\n";
    return out;
}

std::string descriptionCsv(const PictureDescription& description) {
    std::string out;
    bool first = true;
    for (const DescribedTable* table : {&description.quantities, &description.table}) {
        for (const DescribedColumn& column : table->columns) {
            if (!first) {
                out += ',';
            }
            first = false;
            appendCsvField(out, column.unit.empty() ? column.name : column.name + " (" + column.unit + ")");
        }
    }
    out += "\r\n";
    const std::size_t rows = std::max<std::size_t>(description.table.rows.size(), 1);
    for (std::size_t row = 0; row < rows; ++row) {
        std::vector<const DescribedValue*> values;
        appendRowValues(values, description.quantities, 0);
        appendRowValues(values, description.table, row);
        appendCsvRow(out, values);
    }
    return out;
}

}  // namespace modlab
