// The words of the programs' descriptions: printf into strings, three significant figures.
#include "describing.h"

#include <cctype>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <utility>

std::string formatted(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    va_list again;
    va_copy(again, arguments);
    const int length = std::vsnprintf(nullptr, 0, format, arguments);
    va_end(arguments);
    std::string text(length > 0 ? static_cast<std::size_t>(length) : 0, '\0');
    if (length > 0) {
        std::vsnprintf(text.data(), text.size() + 1, format, again);
    }
    va_end(again);
    return text;
}

// The capital of a lower-case letter written in two bytes of UTF-8, for the letters of the languages'
// descriptions: Latin-1's (à to þ, but not ÷) and Cyrillic's (а to я, ѐ to џ). 0 for any other.
static char32_t capitalOf(char32_t letter) {
    if (letter >= 0xE0 && letter <= 0xFE && letter != 0xF7) {
        return letter - 0x20;
    }
    if (letter >= 0x430 && letter <= 0x44F) {
        return letter - 0x20;
    }
    if (letter >= 0x450 && letter <= 0x45F) {
        return letter - 0x50;
    }
    return 0;
}

std::string sentence(std::string clause) {
    if (clause.size() >= 2 && (static_cast<unsigned char>(clause[0]) & 0xE0) == 0xC0 &&
        (static_cast<unsigned char>(clause[1]) & 0xC0) == 0x80) {
        const char32_t letter = ((static_cast<unsigned char>(clause[0]) & 0x1F) << 6) |
                                (static_cast<unsigned char>(clause[1]) & 0x3F);
        if (const char32_t capital = capitalOf(letter)) {
            clause[0] = static_cast<char>(0xC0 | (capital >> 6));
            clause[1] = static_cast<char>(0x80 | (capital & 0x3F));
        }
    } else if (!clause.empty()) {
        clause[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(clause[0])));
    }
    // Translators: the full stop that ends a sentence the descriptions make of a clause ("。" in
    // Chinese and Japanese).
    return clause + trContext("end of a sentence", ".");
}

std::string threeFigures(double value) {
    if (std::isinf(value)) {
        return value < 0 ? tr("-infinity") : tr("infinity");
    }
    if (value == 0.0 || std::isnan(value)) {
        return "0";
    }
    // The exponent after rounding to three figures, which 9.996 carries up to 10.0.
    const std::string scientific = formatted("%.2e", value);
    const int exponent = std::atoi(scientific.c_str() + scientific.find('e') + 1);
    if (exponent < -4 || exponent >= 6) {
        return withDecimalSeparator(scientific);
    }
    return withDecimalSeparator(formatted("%.*f", exponent >= 2 ? 0 : 2 - exponent, value));
}

std::vector<DescribedColumn> columnsOf(std::initializer_list<ColumnWords> words) {
    std::vector<DescribedColumn> columns;
    for (const ColumnWords& column : words) {
        columns.push_back({column.name, column.unit});
    }
    return columns;
}

DescribedValue shownValue(double number, std::string readout) {
    return DescribedValue{std::move(readout), number, true};
}

DescribedValue drawnValue(double number) {
    return DescribedValue{threeFigures(number), number, true};
}

DescribedValue countValue(int count) {
    return DescribedValue{formatted("%d", count), static_cast<double>(count), true};
}

DescribedValue exactValue(double number) {
    return DescribedValue{withDecimalSeparator(formatted("%g", number)), number, true};
}

DescribedValue wordsValue(std::string words) {
    return DescribedValue{std::move(words), 0.0, false};
}
