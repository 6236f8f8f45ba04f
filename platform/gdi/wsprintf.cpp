// wsprintfA: the platform's small printf for integers, characters and strings (no reals). Output stops
// at 1023 characters plus the terminating NUL, as the platform's does, and nothing is written past it.
#include <cstdarg>
#include <cstddef>
#include <cstdint>

#include "win32.h"

namespace {

constexpr std::size_t outputLimit = 1024;  // bytes, the terminating NUL included

// Appends to the caller's buffer, silently dropping whatever would pass the limit.
class BoundedWriter {
  public:
    explicit BoundedWriter(char* buffer) : buffer_(buffer) {}
    void put(char c) {
        if (length_ < outputLimit - 1) {
            buffer_[length_++] = c;
        }
    }
    void repeat(char c, long long count) {
        for (; count > 0 && length_ < outputLimit - 1; --count) {
            put(c);
        }
    }
    int finish() {
        buffer_[length_] = '\0';
        return static_cast<int>(length_);
    }

  private:
    char* buffer_;
    std::size_t length_ = 0;
};

struct Conversion {
    bool leftAlign = false;
    bool zeroPad = false;
    long long width = 0;
    long long precision = -1;  // -1: none
};

// Writes `body` (already without sign) with its sign or prefix, padded to the width.
void writePadded(BoundedWriter& out, const Conversion& conversion, const char* prefix, const char* body,
                 long long bodyLength) {
    long long prefixLength = 0;
    while (prefix[prefixLength] != '\0') {
        ++prefixLength;
    }
    const long long zeros = conversion.precision > bodyLength ? conversion.precision - bodyLength : 0;
    const long long padding = conversion.width - prefixLength - zeros - bodyLength;
    // The zero flag pads with zeros after the sign; it gives way to '-' and to a precision.
    const bool padWithZeros = conversion.zeroPad && !conversion.leftAlign && conversion.precision < 0;
    if (!conversion.leftAlign && !padWithZeros) {
        out.repeat(' ', padding);
    }
    for (long long i = 0; i < prefixLength; ++i) {
        out.put(prefix[i]);
    }
    if (padWithZeros) {
        out.repeat('0', padding);
    }
    out.repeat('0', zeros);
    for (long long i = 0; i < bodyLength; ++i) {
        out.put(body[i]);
    }
    if (conversion.leftAlign) {
        out.repeat(' ', padding);
    }
}

void writeUnsigned(BoundedWriter& out, const Conversion& conversion, const char* prefix, std::uint32_t value,
                   unsigned base, bool upperCase) {
    const char* digits = upperCase ? "0123456789ABCDEF" : "0123456789abcdef";
    char reversed[16];
    int count = 0;
    do {
        reversed[count++] = digits[value % base];
        value /= base;
    } while (value != 0);
    char body[16];
    for (int i = 0; i < count; ++i) {
        body[i] = reversed[count - 1 - i];
    }
    writePadded(out, conversion, prefix, body, count);
}

long long readNumber(const char*& format) {
    long long value = 0;
    while (*format >= '0' && *format <= '9') {
        if (value <
            static_cast<long long>(outputLimit)) {  // anything wider than the output only pads to the limit
            value = value * 10 + (*format - '0');
        }
        ++format;
    }
    return value;
}

}  // namespace

// Conversions: %d %i %u %x %X %c %s %%, with the flags '-' and '0', a width, a precision, and the size
// prefixes 'l' (LONG, 32 bits as on the platform) and 'h' (16 bits). A NULL string prints "(null)".
// A conversion it does not know is copied as it stands and takes no argument.
int WINAPIV wsprintfA(LPSTR buffer, LPCSTR format, ...) {
    if (buffer == nullptr) {
        return 0;
    }
    BoundedWriter out(buffer);
    if (format == nullptr) {
        return out.finish();
    }
    va_list arguments;
    va_start(arguments, format);
    while (*format != '\0') {
        if (*format != '%') {
            out.put(*format++);
            continue;
        }
        const char* const conversionStart = format++;
        Conversion conversion;
        for (;; ++format) {
            if (*format == '-') {
                conversion.leftAlign = true;
            } else if (*format == '0') {
                conversion.zeroPad = true;
            } else {
                break;
            }
        }
        conversion.width = readNumber(format);
        if (*format == '.') {
            ++format;
            conversion.precision = readNumber(format);
        }
        bool shortSize = false;
        if (*format == 'l') {
            ++format;
        } else if (*format == 'h') {
            shortSize = true;
            ++format;
        }
        switch (*format) {
            case 'd':
            case 'i': {
                int value = va_arg(arguments, int);
                if (shortSize) {
                    value = static_cast<short>(value);
                }
                // The magnitude as unsigned, which holds that of INT_MIN too.
                const std::uint32_t magnitude =
                    value < 0 ? 0u - static_cast<std::uint32_t>(value) : static_cast<std::uint32_t>(value);
                writeUnsigned(out, conversion, value < 0 ? "-" : "", magnitude, 10, false);
                break;
            }
            case 'u':
            case 'x':
            case 'X': {
                std::uint32_t value = va_arg(arguments, unsigned int);
                if (shortSize) {
                    value = static_cast<unsigned short>(value);
                }
                writeUnsigned(out, conversion, "", value, *format == 'u' ? 10 : 16, *format == 'X');
                break;
            }
            case 'c': {
                const char character = static_cast<char>(va_arg(arguments, int));
                Conversion characterConversion = conversion;
                characterConversion.precision = -1;
                writePadded(out, characterConversion, "", &character, 1);
                break;
            }
            case 's': {
                const char* string = va_arg(arguments, const char*);
                if (string == nullptr) {
                    string = "(null)";
                }
                long long length = 0;
                while (string[length] != '\0' &&
                       (conversion.precision < 0 || length < conversion.precision)) {
                    ++length;
                }
                Conversion stringConversion = conversion;
                stringConversion.precision = -1;  // for strings it was the maximum length
                writePadded(out, stringConversion, "", string, length);
                break;
            }
            case '%':
                out.put('%');
                break;
            default:
                // Unknown or cut short by the end of the format: copy the text as it stands.
                for (const char* c = conversionStart; c != format; ++c) {
                    out.put(*c);
                }
                if (*format == '\0') {
                    continue;
                }
                out.put(*format);
                break;
        }
        ++format;
    }
    va_end(arguments);
    return out.finish();
}
