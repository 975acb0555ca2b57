// vsnprintf for the conversions the programs use: %c %s %d %i %u %x %X, each
// with an optional l, the flags - and 0, a width and a precision (either may
// be *), and %%. Output beyond the buffer is counted, not written; or, for
// the console, it goes on through the buffer in pieces, none of it cut.
#include "platform/dos/libc/libc.h"

namespace dosc {

namespace {

// Takes the formatted characters one at a time. `length` counts each of them, stored or not;
// `held` is the fill of the buffer and moves only when `piece` is set.
struct Output {
    char* out;
    size_t size;
    size_t length;
    // With `piece`: each time the buffer is full, its bytes go there.
    void (*piece)(const char* text, size_t count, void* context);
    void* context;
    size_t held;
    void put(char c) {
        if (piece) {
            // The buffer is emptied just before the character that would not fit, so the last
            // piece stays in it for vformatInPieces to send. `size` must be at least 1 here.
            if (held == size) {
                piece(out, held, context);
                held = 0;
            }
            out[held++] = c;
        } else if (length + 1 < size) {
            out[length] = c;
        }
        ++length;
    }
    void repeat(char c, int count) {
        while (count-- > 0) put(c);
    }
};

// Writes the digits of `value` in `base` backwards into `digits`; gives their number.
int toDigits(unsigned long value, unsigned base, bool upper, char* digits) {
    const char* set = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    int count = 0;
    // The test comes last so that 0 still gives one digit. 305 in base 10 is stored as '5', '0',
    // '3', count 3.
    do {
        digits[count++] = set[value % base];
        value /= base;
    } while (value);
    return count;
}

void formatTo(Output& o, const char* format, va_list args) {
    for (const char* f = format; *f; ++f) {
        if (*f != '%') {
            o.put(*f);
            continue;
        }
        ++f;
        bool left = false, zero = false;
        // A leading 0 is taken here as a flag, so "%05d" gives zero and width 5. Where both flags
        // are given, `left` wins in the padding below.
        for (;; ++f) {
            if (*f == '-')
                left = true;
            else if (*f == '0')
                zero = true;
            else
                break;
        }
        int width = 0;
        if (*f == '*') {
            width = va_arg(args, int);
            // A negative width passed for * means the - flag and its absolute value.
            if (width < 0) {
                left = true;
                width = -width;
            }
            ++f;
        } else {
            while (*f >= '0' && *f <= '9') width = width * 10 + (*f++ - '0');
        }
        // -1 means no limit on %s, and a negative value passed for * acts the same. A dot with no
        // digits after it means 0.
        int precision = -1;
        if (*f == '.') {
            ++f;
            precision = 0;
            if (*f == '*') {
                precision = va_arg(args, int);
                ++f;
            } else {
                while (*f >= '0' && *f <= '9') precision = precision * 10 + (*f++ - '0');
            }
        }
        bool isLong = false;
        if (*f == 'l') {
            isLong = true;
            ++f;
        }
        // The largest 32-bit value, 4294967295, takes 10 of these; the sign is kept apart in
        // `negative`.
        char digits[12];
        const char* text = digits;
        int length = 0;
        bool negative = false;
        switch (*f) {
            case 'c':
                digits[0] = static_cast<char>(va_arg(args, int));
                length = 1;
                break;
            case 's': {
                text = va_arg(args, const char*);
                if (!text) text = "(null)";
                while (text[length] && (precision < 0 || length < precision)) ++length;
                break;
            }
            case 'd':
            case 'i': {
                long value = isLong ? va_arg(args, long) : va_arg(args, int);
                negative = value < 0;
                // Negated as unsigned, because the lowest long has no positive counterpart in a
                // signed long.
                unsigned long magnitude = negative ? 0UL - static_cast<unsigned long>(value)
                                                   : static_cast<unsigned long>(value);
                length = toDigits(magnitude, 10, false, digits);
                break;
            }
            case 'u':
            case 'x':
            case 'X': {
                unsigned long value =
                    isLong ? va_arg(args, unsigned long) : va_arg(args, unsigned int);
                length = toDigits(value, *f == 'u' ? 10 : 16, *f == 'X', digits);
                break;
            }
            case '%':
                digits[0] = '%';
                length = 1;
                break;
            default:  // an unknown conversion is written as it stands
                o.put('%');
                // The format ended after the %; returning here keeps the loop's ++f from stepping
                // past the terminating zero.
                if (*f == 0) return;
                o.put(*f);
                continue;
        }
        const bool number = *f == 'd' || *f == 'i' || *f == 'u' || *f == 'x' || *f == 'X';
        const int shown = length + (negative ? 1 : 0);
        const int pad = width > shown ? width - shown : 0;
        // Spaces go before the sign and zeros after it: -42 has shown 3, so at width 5 pad is 2,
        // giving "  -42" with "%5d" and "-0042" with "%05d". Text is padded with spaces even under
        // the 0 flag.
        if (!left && !(zero && number)) o.repeat(' ', pad);
        if (negative) o.put('-');
        if (!left && zero && number) o.repeat('0', pad);
        if (number) {
            for (int i = length - 1; i >= 0; --i) o.put(digits[i]);
        } else {
            for (int i = 0; i < length; ++i) o.put(text[i]);
        }
        if (left) o.repeat(' ', pad);
    }
}

}  // namespace

int vsnprintf(char* out, size_t size, const char* format, va_list args) {
    Output o{out, size, 0, nullptr, nullptr, 0};
    formatTo(o, format, args);
    // The zero goes after the text, or in the last byte when the text was cut. The result is the
    // full length, so a result of `size` or more tells the caller of the cut.
    if (o.size > 0) o.out[o.length < o.size ? o.length : o.size - 1] = 0;
    return static_cast<int>(o.length);
}

// The pieces have no terminating zero, only their count, and the buffer is filled again after each
// call, so `piece` must be done with the text when it returns.
int vformatInPieces(char* buffer, size_t size,
                    void (*piece)(const char* text, size_t count, void* context), void* context,
                    const char* format, va_list args) {
    Output o{buffer, size, 0, piece, context, 0};
    formatTo(o, format, args);
    if (o.held > 0) piece(buffer, o.held, context);
    return static_cast<int>(o.length);
}

int snprintf(char* out, size_t size, const char* format, ...) {
    va_list args;
    va_start(args, format);
    const int length = vsnprintf(out, size, format, args);
    va_end(args);
    return length;
}

}  // namespace dosc
