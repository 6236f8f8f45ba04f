// The resource-script reader: a tokenizer and a recursive-descent parser over the small grammar in
// resource_script.h. It reports the first problem only, with its line; it never guesses.
#include "user/dialog/resource_script.h"

#include <cctype>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <utility>

namespace modlab::dialog {
namespace {

// Turns script text into dialog templates in one pass from left to right: the tokenizer produces
// tokens on demand, and the parser looks only at the next unread one to choose its branch. A
// failed check throws a ScriptError with a line number, and parseResourceScript catches it and
// turns it into a result. The language of the latest LANGUAGE statement is parser state, copied
// into each dialog that follows. Reading a token overwrites the one before, so a text or line that
// is still needed must be saved before moving on.
struct Token {
    enum class Kind { End, Word, Number, String, Comma, Bar, Minus, OpenBrace, CloseBrace };
    Kind kind = Kind::End;
    std::string text;         // the word, the string's contents, or the number as written
    std::uint64_t value = 0;  // numbers
    int line = 1;
};

// Carries a problem from wherever it is found to parseResourceScript, past the parsing calls in
// between; what() holds only the reason, without the line.
class ScriptError : public std::runtime_error {
  public:
    ScriptError(int line, const std::string& message) : std::runtime_error(message), line_(line) {}
    int line() const { return line_; }

  private:
    int line_;
};

// Lets keywords and class names match in any case. The cast to unsigned char is needed because
// toupper is undefined for negative values, which bytes above 0x7F can be as a plain char.
std::string upperCase(std::string text) {
    for (char& c : text) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return text;
}

class Tokenizer {
  public:
    explicit Tokenizer(std::string_view script) : script_(script) {}

    // Returns the next token and moves past it; at the end of the script it returns End, however
    // often it is called. The line is taken after blanks and comments are skipped, so it is where
    // the token starts.
    Token next() {
        skipSpaceAndComments();
        Token token;
        token.line = line_;
        if (position_ >= script_.size()) {
            return token;
        }
        const char c = script_[position_];
        switch (c) {
            case ',':
                ++position_;
                token.kind = Token::Kind::Comma;
                return token;
            case '|':
                ++position_;
                token.kind = Token::Kind::Bar;
                return token;
            case '-':
                ++position_;
                token.kind = Token::Kind::Minus;
                return token;
            case '{':
                ++position_;
                token.kind = Token::Kind::OpenBrace;
                return token;
            case '}':
                ++position_;
                token.kind = Token::Kind::CloseBrace;
                return token;
            case '"':
                return readString(token);
            default:
                break;
        }
        if (std::isdigit(static_cast<unsigned char>(c))) {
            return readNumber(token);
        }
        // '#' may start a word but not continue one. This makes #include a single token, which the
        // parser can name in its message, instead of an unexpected character.
        if (std::isalpha(static_cast<unsigned char>(c)) || c == '_' || c == '#') {
            const std::size_t start = position_++;
            while (position_ < script_.size() && isWordCharacter(script_[position_])) {
                ++position_;
            }
            token.kind = Token::Kind::Word;
            token.text = std::string(script_.substr(start, position_ - start));
            return token;
        }
        throw ScriptError(line_, "unexpected character '" + std::string(1, c) + "'");
    }

  private:
    static bool isWordCharacter(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

    // Lines are counted only here. No token can hold a newline (readString refuses it), so line_
    // stays right. A CR is plain space, so CR LF counts once.
    void skipSpaceAndComments() {
        while (position_ < script_.size()) {
            const char c = script_[position_];
            if (c == '\n') {
                ++line_;
                ++position_;
            } else if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v') {
                ++position_;
            } else if (script_.substr(position_, 2) == "//") {
                while (position_ < script_.size() && script_[position_] != '\n') {
                    ++position_;
                }
            } else if (script_.substr(position_, 2) == "/*") {
                const int startLine = line_;
                // Both opening characters are passed first, so the star that opens the comment
                // cannot also serve to close it.
                position_ += 2;
                // At the end of the script substr gives an empty view, so the body is entered once
                // more and throws. The error names the line of the opening, since line_ has by
                // then run on to the end.
                while (script_.substr(position_, 2) != "*/") {
                    if (position_ >= script_.size()) {
                        throw ScriptError(startLine, "comment opened with /* is never closed");
                    }
                    if (script_[position_] == '\n') {
                        ++line_;
                    }
                    ++position_;
                }
                position_ += 2;
            } else {
                return;
            }
        }
    }

    // Collects the contents without the outer quotes. A doubled quote stands for one: "a""b"
    // yields a"b.
    Token& readString(Token& token) {
        ++position_;  // the opening quote
        while (true) {
            if (position_ >= script_.size() || script_[position_] == '\n' || script_[position_] == '\r') {
                throw ScriptError(token.line, "string is not closed on its line");
            }
            const char c = script_[position_++];
            if (c == '"') {
                if (position_ < script_.size() && script_[position_] == '"') {
                    token.text += '"';
                    ++position_;
                    continue;
                }
                break;
            }
            if (c == '\\') {
                throw ScriptError(
                    token.line, "backslash escapes are not supported in strings; write the character itself");
            }
            token.text += c;
        }
        token.kind = Token::Kind::String;
        return token;
    }

    // Reads decimal and 0x numbers, taking each word character as part of the number, so that 10L
    // fails rather than splitting into two tokens. 0x1F becomes 1 * 16 + 15 = 31.
    Token& readNumber(Token& token) {
        const std::size_t start = position_;
        int base = 10;
        if (script_.substr(position_, 2) == "0x" || script_.substr(position_, 2) == "0X") {
            base = 16;
            position_ += 2;
        }
        const std::size_t digitsStart = position_;
        std::uint64_t value = 0;
        while (position_ < script_.size() && isWordCharacter(script_[position_])) {
            const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(script_[position_])));
            int digit = -1;
            if (c >= '0' && c <= '9') {
                digit = c - '0';
            } else if (base == 16 && c >= 'a' && c <= 'f') {
                digit = c - 'a' + 10;
            }
            if (digit < 0) {
                // The text shown ends with the offending character: 12ab is reported as '12a'.
                throw ScriptError(line_, "malformed number '" +
                                             std::string(script_.substr(start, position_ - start + 1)) + "'");
            }
            value = value * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(digit);
            // Checked after each digit: the value before a step is at most 0xFFFFFFFF, so the
            // 64-bit product cannot wrap, however many digits follow.
            if (value > 0xFFFFFFFFu) {
                throw ScriptError(line_, "number does not fit in 32 bits");
            }
            ++position_;
        }
        if (position_ == digitsStart) {
            throw ScriptError(line_, "hexadecimal number has no digits");
        }
        token.kind = Token::Kind::Number;
        token.value = value;
        token.text = std::string(script_.substr(start, position_ - start));
        return token;
    }

    // A view, not a copy: the script must outlive the tokenizer. Token texts are copies and do not
    // depend on it.
    std::string_view script_;
    std::size_t position_ = 0;
    int line_ = 1;
};

// Each parse and expect method starts with current_ on the first token of its construct and leaves
// it on the first token after it.
class Parser {
  public:
    // Reads the first token, so construction can already throw; this is why the parser is built
    // inside the try block.
    explicit Parser(std::string_view script) : tokenizer_(script) { advance(); }

    std::vector<DialogTemplate> parseScript() {
        std::vector<DialogTemplate> dialogs;
        while (current_.kind != Token::Kind::End) {
            // Applies to the dialogs that follow, until the next LANGUAGE; dialogs before the
            // first one get 0 and 0.
            if (isWord("LANGUAGE")) {
                advance();
                languagePrimary_ = static_cast<int>(expectNumber("the primary language"));
                expect(Token::Kind::Comma, "',' between the primary and the sub-language");
                languageSub_ = static_cast<int>(expectNumber("the sub-language"));
            } else if (current_.kind == Token::Kind::Number) {
                DialogTemplate dialog = parseDialog();
                // Ids must be unique across the script, whatever the language: the generated
                // source names a variable after each id. current_ is already past the dialog here,
                // hence the saved dialogLine_.
                for (const DialogTemplate& earlier : dialogs) {
                    if (earlier.id == dialog.id) {
                        throw ScriptError(dialogLine_,
                                          "dialog " + std::to_string(dialog.id) + " is defined twice");
                    }
                }
                dialogs.push_back(std::move(dialog));
            } else {
                throw ScriptError(current_.line, "expected LANGUAGE or '<id> DIALOG', found " +
                                                     describe(current_) +
                                                     " (only dialog templates are supported)");
            }
        }
        return dialogs;
    }

  private:
    void advance() { current_ = tokenizer_.next(); }

    // Checks the kind as well, so a quoted "END" is not taken for the keyword.
    bool isWord(const char* word) const {
        return current_.kind == Token::Kind::Word && upperCase(current_.text) == word;
    }

    static std::string describe(const Token& token) {
        switch (token.kind) {
            case Token::Kind::End:
                return "the end of the file";
            case Token::Kind::Word:
                return "'" + token.text + "'";
            case Token::Kind::Number:
                return "number " + token.text;
            case Token::Kind::String:
                return "string \"" + token.text + "\"";
            case Token::Kind::Comma:
                return "','";
            case Token::Kind::Bar:
                return "'|'";
            case Token::Kind::Minus:
                return "'-'";
            case Token::Kind::OpenBrace:
                return "'{'";
            case Token::Kind::CloseBrace:
                return "'}'";
        }
        return "?";
    }

    void expect(Token::Kind kind, const std::string& what) {
        if (current_.kind != kind) {
            throw ScriptError(current_.line, "expected " + what + ", found " + describe(current_));
        }
        advance();
    }

    // The tokenizer has limited the value to 32 bits, so the cast loses nothing. It is read before
    // advance() replaces current_.
    std::uint32_t expectNumber(const std::string& what) {
        if (current_.kind != Token::Kind::Number) {
            throw ScriptError(current_.line,
                              "expected a number for " + what + ", found " + describe(current_));
        }
        const auto value = static_cast<std::uint32_t>(current_.value);
        advance();
        return value;
    }

    // A coordinate, size or id: a number with an optional minus sign, in the int range.
    int expectInteger(const std::string& what) {
        const bool negative = current_.kind == Token::Kind::Minus;
        if (negative) {
            advance();
        }
        const int line = current_.line;
        const std::uint32_t magnitude = expectNumber(what);
        // The same limit holds for both signs: the smallest number accepted is -2147483647, so the
        // negation cannot overflow.
        if (magnitude > 0x7FFFFFFFu) {
            throw ScriptError(line, "the number for " + what + " is out of range");
        }
        return negative ? -static_cast<int>(magnitude) : static_cast<int>(magnitude);
    }

    std::string expectString(const std::string& what) {
        if (current_.kind != Token::Kind::String) {
            throw ScriptError(current_.line,
                              "expected a quoted string for " + what + ", found " + describe(current_));
        }
        std::string text = std::move(current_.text);
        advance();
        return text;
    }

    // Joins one or more numbers with '|': 0x10 | 0x1 gives 0x11. Symbolic style names are words
    // and so are refused.
    std::uint32_t expectStyle(const std::string& what) {
        std::uint32_t style = expectNumber(what);
        while (current_.kind == Token::Kind::Bar) {
            advance();
            style |= expectNumber(what);
        }
        return style;
    }

    // Stops after the height without judging the token that follows; parseControl relies on this
    // to notice a further comma.
    DialogUnitRect expectRect(const std::string& what) {
        DialogUnitRect rect;
        rect.x = expectInteger("the x of " + what);
        expect(Token::Kind::Comma, "',' after the x of " + what);
        rect.y = expectInteger("the y of " + what);
        expect(Token::Kind::Comma, "',' after the y of " + what);
        rect.width = expectInteger("the width of " + what);
        expect(Token::Kind::Comma, "',' after the width of " + what);
        rect.height = expectInteger("the height of " + what);
        return rect;
    }

    DialogTemplate parseDialog() {
        dialogLine_ = current_.line;
        DialogTemplate dialog;
        const std::uint32_t id = expectNumber("the dialog's id");
        if (id < 1 || id > 0xFFFF) {
            throw ScriptError(dialogLine_, "a dialog id must lie between 1 and 65535");
        }
        dialog.id = static_cast<int>(id);
        dialog.languagePrimary = languagePrimary_;
        dialog.languageSub = languageSub_;
        if (!isWord("DIALOG")) {
            throw ScriptError(current_.line, "expected DIALOG after the id, found " + describe(current_) +
                                                 " (only dialog templates are supported)");
        }
        advance();
        dialog.rect = expectRect("the dialog");

        bool hasStyle = false, hasCaption = false, hasFont = false;
        // Refuses a second STYLE, CAPTION or FONT and otherwise steps past the keyword. The check
        // comes first, so the error names the line of the repeated keyword.
        auto once = [this](bool& seen, const char* statement) {
            if (seen) {
                throw ScriptError(current_.line, std::string(statement) + " is given twice");
            }
            seen = true;
            advance();
        };
        while (true) {
            if (isWord("STYLE")) {
                once(hasStyle, "STYLE");
                dialog.style = expectStyle("the dialog's style");
            } else if (isWord("CAPTION")) {
                once(hasCaption, "CAPTION");
                dialog.caption = expectString("the caption");
            } else if (isWord("FONT")) {
                once(hasFont, "FONT");
                const int sizeLine = current_.line;
                dialog.fontPointSize = expectInteger("the font's point size");
                expect(Token::Kind::Comma, "',' after the font's point size");
                dialog.fontFace = expectString("the font's face name");
                // expectInteger lets a sign through, so both 0 and -8 are caught here.
                if (dialog.fontPointSize <= 0) {
                    throw ScriptError(sizeLine, "the font's point size must be positive");
                }
            } else {
                break;
            }
        }
        if (!hasFont) {
            throw ScriptError(
                current_.line,
                "the dialog needs a FONT statement before BEGIN (its dialog units come from it)");
        }
        if (!isWord("BEGIN") && current_.kind != Token::Kind::OpenBrace) {
            throw ScriptError(current_.line,
                              "expected STYLE, CAPTION, FONT or BEGIN, found " + describe(current_));
        }
        advance();
        // Each pass consumes a whole control or throws, so the loop ends. Without the End test, a
        // missing END would be reported as a missing CONTROL.
        while (!isWord("END") && current_.kind != Token::Kind::CloseBrace) {
            if (current_.kind == Token::Kind::End) {
                throw ScriptError(current_.line, "the dialog's BEGIN has no END");
            }
            dialog.controls.push_back(parseControl());
        }
        advance();
        return dialog;
    }

    // Reads one CONTROL statement: text, id, class, style, then the rectangle, all required. The
    // id may be negative, unlike a dialog's.
    ControlTemplate parseControl() {
        if (!isWord("CONTROL")) {
            throw ScriptError(current_.line, "expected CONTROL or END, found " + describe(current_) +
                                                 " (controls are written as CONTROL statements)");
        }
        advance();
        ControlTemplate control;
        control.text = expectString("the control's text");
        expect(Token::Kind::Comma, "',' after the control's text");
        control.id = expectInteger("the control's id");
        expect(Token::Kind::Comma, "',' after the control's id");
        const int classLine = current_.line;
        // Stored in capitals, so "Button" in the script passes the check below and comes out as
        // BUTTON.
        control.className = upperCase(expectString("the control's class"));
        if (control.className != "BUTTON" && control.className != "EDIT") {
            throw ScriptError(classLine, "control class \"" + control.className +
                                             "\" is not supported (only BUTTON and EDIT are)");
        }
        expect(Token::Kind::Comma, "',' after the control's class");
        control.style = expectStyle("the control's style");
        expect(Token::Kind::Comma, "',' after the control's style");
        control.rect = expectRect("the control");
        // A comma after the height would begin an extended style. Left to parseDialog, it would
        // only give the less helpful message that CONTROL or END was expected.
        if (current_.kind == Token::Kind::Comma) {
            throw ScriptError(current_.line, "extended control styles are not supported");
        }
        return control;
    }

    Tokenizer tokenizer_;
    Token current_;
    int languagePrimary_ = 0;
    int languageSub_ = 0;
    int dialogLine_ = 0;
};

}  // namespace

// Returns either all dialogs or an error, never a part: the assignment happens only when the whole
// script was parsed. Exceptions of other types, such as std::bad_alloc, pass through to the
// caller.
ResourceScriptResult parseResourceScript(std::string_view script) {
    ResourceScriptResult result;
    try {
        Parser parser(script);
        result.dialogs = parser.parseScript();
    } catch (const ScriptError& error) {
        result.dialogs.clear();
        result.errorLine = error.line();
        result.errorMessage = error.what();
    }
    return result;
}

}  // namespace modlab::dialog
